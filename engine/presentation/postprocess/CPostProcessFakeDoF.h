#pragma once
// An imitation of depth of field: the compose pass mixes in the stack's depth-of-field blur
// ("_DoFBlur") where the mask ("_DoFMask") says so. The stack lists that blur before this module.

#include "engine/presentation/postprocess/CPostProcessBase.h"

namespace ZuvoEngine {

class CPostProcessFakeDoF : public CPostProcessBase {
 public:
  static constexpr const char* Keyword = "_DOF_ENABLED";
  CPostProcessFakeDoF();
  platform::TextureId Apply(platform::TextureId input) override;
  void DoCleanup() override { composeData.clear(); }

  // Editor data.
  platform::TextureId dofMask = 0;
};

}  // namespace ZuvoEngine
