#include "models/models.h"

#include "models/models_local.h"

namespace {
// Generated at build time by meshgen from the model's rules.
const models::ModelVertex kVertices[] = {
#include "hip_feathers_table.inc"
};
}  // namespace

void DrawHipFeathers() { models::DrawTriangleList(kVertices); }
