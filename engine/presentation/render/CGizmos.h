#pragma once
// Primitive shapes made at run time (debug markers): a new object with the shape's mesh and no
// collider, under a given parent.

#include "engine/core/CSingleton.h"
#include "platform/core/Object.h"

namespace ZuvoEngine {

enum class EPrimitiveType : int { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class CGizmos : public CSingleton<CGizmos> {
 public:
  // A new object of that shape under `pParent` (null: a root); its transform. Primitives carry
  // no collider. Null for a value outside the enumeration (logged).
  platform::Transform* GetPrimitive(EPrimitiveType pType, platform::Transform* pParent);
};

}  // namespace ZuvoEngine
