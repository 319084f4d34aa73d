#pragma once
// The battle pieces of a unit's object template: the navigation agent with its movement, the
// model's animator with the unit animations, the turret as a gun, the muzzles, the rotor and the
// health-bar anchor. The unit templates call it once the model is built.

namespace platform {
class GameObject;
}

namespace Cobaltfern {

// `root` carries the CUnitBase; `model` is its model object (tank parts "Hull/Turret/Barrel",
// helicopter parts "Body/Rotor").
void AddUnitBattleParts(platform::GameObject& root, platform::GameObject& model, bool helicopter, bool boss);

}  // namespace Cobaltfern
