/*
 * Forwards the id straight to the SDK's static call and keeps no copy.
 */
#include "engine/services/CFirebaseCrashlytics.h"

#include "platform/sdk/Analytics.h"

namespace ZuvoEngine {

void CFirebaseCrashlytics::SetUserId(const std::string& userId) { platform::sdk::Crashlytics::SetUserId(userId); }

}  // namespace ZuvoEngine
