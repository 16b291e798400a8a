#include "models/models.h"

#include "models/models_local.h"

namespace {
// Generated at build time by meshgen from the model's rules.
const models::ModelVertex kVertices[] = {
#include "eyes_table.inc"
};
}  // namespace

void DrawEyes() { models::DrawTriangleList(kVertices); }
