#pragma once
// Components that only mark an object for tools, and a vertex count kept on an object. None has
// behaviour in the game.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Object.h"

namespace ZuvoEngine {

class CVertexInfo : public platform::Component {
 public:
  int vertsCount = 0;
};

class CInterpolationCurveVisualizer : public platform::Component {};
class CFixRootBones : public platform::Component {};
class CLightProbesChecker : public platform::Component {};
class CSkipUiValidation : public platform::Component {};

class CSkipUiValidationTMPCaret : public platform::Component, public IMenuPartInit {
 public:
  void InitMenuPart() override {}
  void AddSkipValidationForCaretInEditor() {}
};

}  // namespace ZuvoEngine
