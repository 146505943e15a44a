#include "ZGD_Ship.h"

TSingleton<TZavgShip> ZavgBoat;
TSingleton<TZavgShip> ZavgShip;
TSingleton<TZavgShip> ZavgAirship;

// Every vehicle has id 0.
TZavgShip::TZavgShip(int32_t kind) : TZavgCharacter(0), VehicleKind(kind) {
    Reset();
}

void TZavgShip::Describe(TCatalogFields& fields) {
    TZavgCharacter::Describe(fields);
    fields.Int(101, "VehicleKind", VehicleKind, 0);
    fields.Int(106, "AscentCounter", AscentCounter, 0);
    fields.Int(107, "DescentCounter", DescentCounter, 0);
}

void TZavgShip::Reset() {
    const int32_t kind = VehicleKind;
    TZavgCharacter::Reset();
    VehicleKind = kind;
}

void TZavgShip::UpdateMovement() {
    RunMoveRoute(MoveRoute, RoutePosition, true);
}
