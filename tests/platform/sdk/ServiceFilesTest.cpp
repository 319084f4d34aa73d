#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/Notifications.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/StoreUpdate.h"
#include "support/WorldFixture.h"

namespace platform::sdk {
namespace {

using namespace std::chrono_literals;

// Every stand-in reads its service file when a request goes out. A file over the limits for JSON
// from outside (nested deeper than 64 levels, larger than 8 MiB) is refused with a log line, and
// the stand-in answers as with no file, even when the file also holds a well-formed answer.
class ServiceFilesTest : public testsupport::WorldTest {
 protected:
  struct Service {
    const char* name;
    // A function rather than a string, so the path is worked out at each use and not once when the
    // table is built.
    std::string (*path)();
    // The members of a file that gives an answer other than the desktop's.
    const char* members;
    // Asks the service and tells what it answered.
    std::function<std::string()> ask;
    // Expected with no file and also with a refused one. It has to differ from toldAnswer, or a
    // file that was ignored would look like one that was read.
    const char* desktopAnswer;
    const char* toldAnswer;
  };

  // Skips the newlines at the end, then takes what follows the newline before them. For "a\nbc\n"
  // end is 3 and start is 1, so two characters are taken from index 2. A file that cannot be read,
  // or that holds only newlines, gives an empty string.
  static std::string LastLine(const std::string& path) {
    const std::string text = Files::ReadAllText(path).value_or("");
    const auto end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
  }

  static std::vector<Service> Services() {
    return {
        {"remote_config.json", &RemoteConfig::ServiceFilePath, R"("values": {"A": "7"})",
         [] {
           RemoteConfig::SetDefaultsAsync({{"A", "1"}});
           Task<void> fetch = RemoteConfig::FetchAsync(0s);
           Frames(3);
           Task<bool> activate = RemoteConfig::ActivateAsync();
           Frames(2);
           // An unfinished task must not fall through to GetString: the default "1" is also the
           // desktop's answer, so the check would pass without any answer.
           return fetch.IsCompleted() && activate.IsCompleted() ? RemoteConfig::GetString("A") : "no answer";
         },
         "1", "7"},
        {"notifications.json", &Notifications::ServiceFilePath, R"("permission": "Allowed")",
         [] {
           Notifications::PermissionRequest request;
           Frames(2);
           return std::string(Notifications::PermissionStatusName(request.Status()));
         },
         "Denied", "Allowed"},
        {"consent.json", &ConsentInformation::ServiceFilePath, R"("form_required": true)",
         [] {
           ConsentInformation::Update({}, nullptr);
           Frames(2);
           return std::string(ConsentStatusName(ConsentInformation::Status()));
         },
         "NotRequired", "Required"},
        {"store.json", &StoreUpdate::ServiceFilePath, R"("availability": "UpdateAvailable")",
         [] {
           auto operation = StoreUpdate::AppUpdateManager().GetAppUpdateInfo();
           Frames(2);
           // The result is looked at only once the operation is done and holds one; "no answer"
           // matches neither expected text, so the row fails.
           if (!operation->IsDone() || !operation->GetResult()) return std::string("no answer");
           return std::string(StoreUpdate::UpdateAvailabilityName(operation->GetResult()->availability));
         },
         "UpdateNotAvailable", "UpdateAvailable"},
        {"ads.json", &AdMediation::ServiceFilePath, R"("banner_available": true)",
         [] {
           AdMediation::LoadBanner(AdMediation::BannerPosition::Bottom);
           Frames(2);
           // The answer is read back from the records file, so the whole record is compared,
           // position and size included.
           return LastLine(AdMediation::RecordsFilePath());
         },
         R"({"load_banner":{"position":"Bottom","size":"SMART","answer":"no_fill"}})",
         R"({"load_banner":{"position":"Bottom","size":"SMART","answer":"loaded"}})"},
    };
  }

  // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
  static void Write(const std::string& path, const std::string& text) {
    Files::CreateDirectory(Files::Join(Files::PersistentDataPath(), "sdk"));
    ASSERT_TRUE(Files::WriteAllText(path, text));
  }
};

TEST_F(ServiceFilesTest, AFileNestedTooDeepOrTooLargeIsRefusedAndTheServiceAnswersAsWithNoFile) {
  // 200,000 characters are far below 8 MiB, so only the depth limit can refuse this text.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // 9,437,184 characters in one flat string: over the size limit without any nesting.
  const std::string large(9u * 1024u * 1024u, 'x');
  struct Variant {
    const char* label;
    std::string extra;  // one more member beside the answer
    const char* logged;  // nullptr: the told answer stands
  };
  // Each extra is well-formed JSON beside a good answer, so a refusal comes from the limits and
  // not from a syntax error.
  const Variant variants[] = {
      {"within the limits", R"("other": [[[1]]])", nullptr},
      {"100,000 levels deep", R"("other": )" + deep, "is refused: nested deeper than 64 levels"},
      {"65 levels deep", R"("other": )" + std::string(65, '[') + std::string(65, ']'),
       "is refused: nested deeper than 64 levels"},
      {"9 MiB", R"("other": ")" + large + "\"", "is refused: larger than 8388608 bytes"},
  };
  for (const Service& service : Services()) {
    for (const Variant& variant : variants) {
      SCOPED_TRACE(std::string(service.name) + ", " + variant.label);
      World::Reset();
      // The variant before this one left its file in place.
      Files::Remove(service.path());
      // With no file the desktop's answer.
      EXPECT_EQ(service.ask(), service.desktopAnswer);

      World::Reset();
      // For the consent service within the limits this gives {"form_required": true, "other":
      // [[[1]]]}.
      Write(service.path(), std::string("{") + service.members + ", " + variant.extra + "}");
      LogCapture log;
      const std::string answer = service.ask();
      if (variant.logged == nullptr) {
        EXPECT_EQ(answer, service.toldAnswer);
        EXPECT_EQ(log.Count(LogLevel::Error, service.name), 0);
      } else {
        EXPECT_EQ(answer, service.desktopAnswer);
        // Exactly one line, even where an ask makes several calls, as the remote config one does
        // with its fetch and its activation.
        EXPECT_EQ(log.Count(LogLevel::Error, std::string(service.name) + " " + variant.logged), 1);
      }
    }
    Files::Remove(service.path());
  }
}

TEST_F(ServiceFilesTest, AFolderOrTextThatIsNoObjectInTheFilesPlaceIsLoggedAndAnsweredAsWithNoFile) {
  for (const Service& service : Services()) {
    // Both broken JSON and valid JSON of another kind count as no object and give the same log
    // line.
    for (const char* text : {"", "[1, 2]", "{\"unclosed\": ", "\"text\""}) {
      SCOPED_TRACE(std::string(service.name) + ": " + text);
      World::Reset();
      Write(service.path(), text);
      LogCapture log;
      EXPECT_EQ(service.ask(), service.desktopAnswer);
      EXPECT_EQ(log.Count(LogLevel::Error, std::string(service.name) + " is not a JSON object"), 1);
    }
    SCOPED_TRACE(std::string(service.name) + ": a folder");
    World::Reset();
    // The file from the last text is still there, and a folder cannot take its name until it is
    // gone.
    Files::Remove(service.path());
    ASSERT_TRUE(Files::CreateDirectory(service.path()));
    LogCapture log;
    EXPECT_EQ(service.ask(), service.desktopAnswer);
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(service.name) + " is not a file"), 1);
    Files::Remove(service.path());
  }
}

}  // namespace
}  // namespace platform::sdk
