#include "ZGD_Party.h"

TSingleton<TZavgParty> ZavgParty;

TZavgParty::TZavgParty(int32_t id) : TZavgCharacter(id) {
    Reset();
}

void TZavgParty::Describe(TCatalogFields& fields) {
    TZavgCharacter::Describe(fields);
    fields.Bool(101, "Boarding", Boarding, 0);
    fields.Bool(104, "Leaving", Leaving, 0);
    fields.Int(112, "CameraOffsetX", CameraOffsetX, 2304);
    fields.Int(113, "CameraOffsetY", CameraOffsetY, 1792);
    fields.Int(114, "PanTargetX", PanTargetX, 2304);
    fields.Int(115, "PanTargetY", PanTargetY, 1792);
    fields.Int(131, "MapStamp", MapStamp, 0);
}

void TZavgParty::Reset() {
    TZavgCharacter::Reset();
    MoveSpeed = 4;
}

void TZavgParty::UpdateMovement() {
    RunMoveRoute(MoveRoute, RoutePosition, true);
}

void TZavgParty::RefreshGraphic() {
    CharSetName.clear();
    CharSetIndex = 0;
    Transparency = 0;
}

void TZavgParty::SetCameraOffsetX(int32_t offset) {
    CameraOffsetX = offset;
    PanTargetX = offset;
}

void TZavgParty::SetCameraOffsetY(int32_t offset) {
    CameraOffsetY = offset;
    PanTargetY = offset;
}

void TZavgParty::ResetAnimation() {
    AnimationPattern = 1;
    AnimationCounter = 0;
}
