// The palette's covering commands. Each is built with its own work on the covering objects; until then
// a command leaves the project as it is.
#include "panels/model/CoveringContext.h"

void CoveringContext::CreatePanelPart() {}
void CoveringContext::CoverArea() {}
void CoveringContext::ChangeDefaultConfiguration() {}
void CoveringContext::ChangeOuterOffset() {}
void CoveringContext::UpdateLayout(int32_t) {}
void CoveringContext::CutCovering() {}
void CoveringContext::ModifyCovering() {}
void CoveringContext::CreateStructure() {}
