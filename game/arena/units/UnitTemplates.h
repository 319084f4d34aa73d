#pragma once
// Object templates of the battle units, one per unit record's template path: the unit object
// with its CUnitBase, its model and a collider on the Unit layer.

namespace Cobaltfern {

void RegisterUnitTemplates();

}  // namespace Cobaltfern
