#pragma once

#include <cstdint>

namespace Cobaltfern {

// What a preview renderer shows. No content shows a crate opening.
enum class ERendererContentType : std::int32_t { None = 0, Unit = 1, Merge = 2, CrateOpening = 3 };

}  // namespace Cobaltfern
