#include "models/models.h"

#include "models/models_local.h"

namespace {
// Generated at build time by meshgen from the model's rules.
const models::ModelVertex kVertices[] = {
#include "hair_table.inc"
};
}  // namespace

void DrawHair() { models::DrawTriangleList(kVertices); }
