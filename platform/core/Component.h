#pragma once
// Components live with the object model.
#include "platform/core/Object.h"
