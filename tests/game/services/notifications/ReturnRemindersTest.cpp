/*
 * Drives the return reminders from schedule to device through small answer files: a test writes
 * what the service should reply, runs the permission routine for a few frames, changes application
 * focus and reads back the pending file and the service's records. The provider loads the pending
 * file while it is built, so data from an earlier run has to be on disk before Build is called.
 * After a focus loss the list is found in the file and, with permission, in the posted records; a
 * focus gain cancels on the device but leaves the list alone. State that must survive a restart is
 * on disk, which is why a world reset followed by a second Build can play the next run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/CTranslation.h"
#include "engine/services/notifications/CLocalNotificationSerializer.h"
#include "engine/services/notifications/CNotificationProviderLocal.h"
#include "game/services/notifications/CNotificationsCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/Notifications.h"
#include "support/JsonLines.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

namespace Files = platform::Files;
namespace NotificationsSdk = platform::sdk::Notifications;
using Marblewharves::CLocalNotificationSerializer;
using ZuvoEngine::CDetailedNotificationDataLocal;
using ZuvoEngine::CNotificationProviderLocal;

using testsupport::ReadLines;

class Runner;

class ReturnRemindersTest : public testsupport::WorldTest {
 protected:
  // The four files outlast a world reset and even the process, so a pending list or a granted
  // permission left by another test would change what Build loads and what a focus loss posts.
  void SetUp() override {
    WorldTest::SetUp();
    Files::Remove(CLocalNotificationSerializer::FilePath());
    Files::Remove(NotificationsSdk::RecordsFilePath());
    Files::Remove(NotificationsSdk::ServiceFilePath());
    Files::Remove(NotificationsSdk::PermissionFilePath());
    // The translation object is a singleton shared by the whole process, and the reminder body is
    // compared with its English text, so the language is set for each test.
    ZuvoEngine::CSingleton<ZuvoEngine::CTranslation>::Instance()->SetLanguage("en");
  }

  // Has to run before the permission request, since the answer comes from this file. A failed
  // ASSERT_TRUE leaves only this helper, not the calling test.
  static void AllowPosting() {
    Files::CreateDirectory(Files::Join(Files::PersistentDataPath(), "sdk"));
    ASSERT_TRUE(Files::WriteAllText(NotificationsSdk::ServiceFilePath(), R"({"permission": "Allowed"})"));
  }

  // The game root's set-up: one local provider in white, the permission request, then the schedule.
  struct Service {
    // Shared with the notifications object, so a test can look into the very list that the
    // schedule and the focus changes work on.
    std::shared_ptr<CNotificationProviderLocal> provider;
    std::unique_ptr<CNotificationsCobaltfern> notifications;
  };
  // Only constructs the pair: the permission request and the schedule are left to
  // PermissionThenSchedule or to the test. By the time it returns, the provider has read the
  // pending file and logged any entry or file it rejected.
  static Service Build() {
    Service service;
    service.provider = std::make_shared<CNotificationProviderLocal>(glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    service.notifications = std::make_unique<CNotificationsCobaltfern>(
        std::vector<std::shared_ptr<ZuvoEngine::CNotificationProvider>>{service.provider});
    return service;
  }

  // A missing file is parsed as JSON null, so a check for a key fails normally instead of
  // throwing; text that is not JSON does throw. The ordered type keeps the keys as they stand in
  // the file, where plain nlohmann::json would sort them.
  static nlohmann::ordered_json ReadPendingFile() {
    return nlohmann::ordered_json::parse(Files::ReadAllText(CLocalNotificationSerializer::FilePath()).value_or("null"));
  }
};

// Stands in for the game root that runs the notification routine.
class Runner : public platform::Component {};

// Suspends until the permission request has ended, granted or refused, and schedules in both
// cases. The coroutine holds a raw pointer, so the Service must outlive the routine.
platform::Routine PermissionThenSchedule(CNotificationsCobaltfern* notifications) {
  co_await notifications->RequestPermission();
  notifications->ProcessNotifications();
}

TEST_F(ReturnRemindersTest, TheThreeRemindersAreSavedAtOneThreeAndSevenDaysAndASecondScheduleReplacesThem) {
  Service service = Build();
  auto* root = platform::GameObject::Create("_BaseGame")->AddComponent<Runner>();
  platform::LogCapture log;
  root->StartRoutine(PermissionThenSchedule(service.notifications.get()));
  Frames(4);
  // No routine left means the request was answered and the first schedule has run, so the direct
  // call below is the second one.
  EXPECT_EQ(platform::World::RoutineCount(), 0);
  // Desktop: the service refused; the reminders wait in the list all the same.
  EXPECT_TRUE(log.Contains("Notification permission Denied"));
  EXPECT_FALSE(service.notifications->NotificationsPermitted());

  // The clock is read on both sides of the call because it may tick in between. With before at
  // 1000 and after at 1001, the one-day reminder must fall between 87400 and 87401.
  const std::int64_t before = CNotificationProviderLocal::CurrentEpochTime();
  service.notifications->ProcessNotifications();
  const std::int64_t after = CNotificationProviderLocal::CurrentEpochTime();
  service.notifications->OnApplicationFocus(false);

  const nlohmann::ordered_json file = ReadPendingFile();
  ASSERT_TRUE(file.contains("notifications"));
  const nlohmann::ordered_json& list = file["notifications"];
  ASSERT_EQ(list.size(), 3u);
  // Delays in seconds: 1 x 86400, 3 x 86400 = 259200 and 7 x 86400 = 604800.
  const struct {
    int id;
    std::int64_t delay;
  } expected[] = {{2, 86400}, {3, 259200}, {4, 604800}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i]["Id"], expected[i].id);
    EXPECT_EQ(list[i]["Title"], "Cobaltfern");
    EXPECT_EQ(list[i]["Body"], "Your army is waiting for you, Commander!");
    EXPECT_EQ(list[i]["SmallIconName"], "icon_small");
    EXPECT_EQ(list[i]["LargeIconName"], "notification_icon");
    EXPECT_GE(list[i]["TriggerEpochTime"].get<std::int64_t>(), before + expected[i].delay);
    EXPECT_LE(list[i]["TriggerEpochTime"].get<std::int64_t>(), after + expected[i].delay);
  }
  // Keys in the file's own order.
  std::vector<std::string> keys;
  for (const auto& [key, value] : list[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Id", "Title", "Body", "SmallIconName", "LargeIconName", "TriggerEpochTime"}));
  // Nothing was posted without the permission.
  for (const nlohmann::json& line : ReadLines(NotificationsSdk::RecordsFilePath())) EXPECT_FALSE(line.contains("post"));

  // The next start reads the file back and its schedule replaces the three, adding none.
  platform::World::Reset();
  // The reset leaves the file in place, so this new provider starts with the three saved entries.
  // Scheduling twice on top of them must still give 3, not 9, because an id already in the list is
  // replaced.
  Service next = Build();
  ASSERT_EQ(next.provider->PendingNotifications().size(), 3u);
  next.notifications->ProcessNotifications();
  next.notifications->ProcessNotifications();
  next.notifications->OnApplicationFocus(false);
  EXPECT_EQ(ReadPendingFile()["notifications"].size(), 3u);
}

TEST_F(ReturnRemindersTest, WithThePermissionAFocusLossPostsOnTheChannelAndFocusGainCancels) {
  AllowPosting();
  Service service = Build();
  auto* root = platform::GameObject::Create("_BaseGame")->AddComponent<Runner>();
  root->StartRoutine(PermissionThenSchedule(service.notifications.get()));
  Frames(4);
  EXPECT_TRUE(service.notifications->NotificationsPermitted());

  // Drops what the permission request and the first schedule recorded, so the posts read below
  // come from the focus loss alone.
  Files::Remove(NotificationsSdk::RecordsFilePath());
  service.notifications->OnApplicationFocus(false);
  std::vector<nlohmann::json> posts;
  for (const nlohmann::json& line : ReadLines(NotificationsSdk::RecordsFilePath())) {
    if (line.contains("post")) posts.push_back(line["post"]);
  }
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0]["channel"], "channel_id");
  EXPECT_EQ(posts[0]["id"], 2);
  EXPECT_EQ(posts[2]["id"], 4);
  EXPECT_EQ(posts[0]["color"], (nlohmann::json{1.0, 1.0, 1.0, 1.0}));
  // The clock is read again after the post was made, hence the two seconds of tolerance.
  EXPECT_NEAR(posts[0]["fire_time_unix"].get<double>(), static_cast<double>(CNotificationProviderLocal::CurrentEpochTime() + 86400), 2.0);

  // With the posts gone, the focus gain must account for every line in the file, and the exact
  // count of two shows that it posts nothing.
  Files::Remove(NotificationsSdk::RecordsFilePath());
  service.notifications->OnApplicationFocus(true);
  const auto lines = ReadLines(NotificationsSdk::RecordsFilePath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].contains("cancel_all_scheduled"));
  EXPECT_TRUE(lines[1].contains("cancel_all_displayed"));
  // The pending list stays for the next focus loss.
  EXPECT_EQ(service.provider->PendingNotifications().size(), 3u);
}

// The posts in the notification service's records: (id, fire time) in order.
std::vector<std::pair<int, std::int64_t>> Posts() {
  std::vector<std::pair<int, std::int64_t>> posts;
  for (const nlohmann::json& line : ReadLines(NotificationsSdk::RecordsFilePath())) {
    // The JSON values convert implicitly to the pair's integer types. A fractional fire time would
    // lose its fraction here, so callers compare with a tolerance.
    if (line.contains("post")) posts.emplace_back(line["post"]["id"], line["post"]["fire_time_unix"]);
  }
  return posts;
}

TEST_F(ReturnRemindersTest, TheListAndFileHoldAcrossFocusChangesAndRunsAndAReminderBeyondTheHorizonIsDropped) {
  AllowPosting();
  const std::int64_t now = CNotificationProviderLocal::CurrentEpochTime();
  // Writes one entry by hand in the key order of the saved file, so the loader is tested without
  // relying on the serializer's own output.
  auto entry = [](int id, std::int64_t time) {
    return R"({"Id":)" + std::to_string(id) + R"(,"Title":"T","Body":"B","SmallIconName":"s","LargeIconName":"l",)" +
           R"("TriggerEpochTime":)" + std::to_string(time) + "}";
  };
  // An earlier run's Day reminder, another game reminder due soon, one as far ahead as a
  // schedule can reach, and one dated 2200: beyond any delay the game schedules.
  const std::int64_t farthest = now + 2147483647 - 1000;
  // The entries are deliberately out of time order. With now at 1700000000, id 7 lies 5558118400 s
  // ahead, beyond the limit of 2147483647, and is dropped with one error; id 8 lies 2147482647 s
  // ahead and stays. That leaves ids 2, 9 and 8.
  ASSERT_TRUE(Files::WriteAllText(CLocalNotificationSerializer::FilePath(),
                                  R"({"notifications":[)" + entry(2, now + 50) + "," + entry(9, now + 1000) + "," +
                                      entry(7, 7258118400) + "," + entry(8, farthest) + "]}"));
  platform::LogCapture log;
  Service service = Build();
  EXPECT_EQ(log.Count(platform::LogLevel::Error, R"("TriggerEpochTime" 7258118400 is more than 2147483647 s from now)"), 1);
  ASSERT_EQ(service.provider->PendingNotifications().size(), 3u);

  auto* root = platform::GameObject::Create("_BaseGame")->AddComponent<Runner>();
  root->StartRoutine(PermissionThenSchedule(service.notifications.get()));
  Frames(4);
  ASSERT_TRUE(service.notifications->NotificationsPermitted());

  Files::Remove(NotificationsSdk::RecordsFilePath());
  service.notifications->OnApplicationFocus(false);
  const auto posted = Posts();
  std::vector<int> ids;
  for (const auto& [id, time] : posted) ids.push_back(id);
  // Posts follow the fire time, not the id or the file. Id 2 was due in 50 s but the schedule
  // moved it to one day, so id 9 at 1000 s now comes first, and id 8 stays last.
  EXPECT_EQ(ids, (std::vector<int>{9, 2, 3, 4, 8}));
  ASSERT_EQ(posted.size(), 5u);
  EXPECT_NEAR(static_cast<double>(posted[0].second), static_cast<double>(now + 1000), 2.0);
  EXPECT_NEAR(static_cast<double>(posted[4].second), static_cast<double>(farthest), 2.0);
  // Kept as raw text so that the file can be compared in full after the next focus loss.
  const std::string saved = Files::ReadAllText(CLocalNotificationSerializer::FilePath()).value_or("");
  EXPECT_EQ(ReadPendingFile()["notifications"].size(), 5u);

  // Back in front: everything on the device is cancelled, nothing in the list. Away again: the
  // same moments are posted and saved, not pushed back.
  service.notifications->OnApplicationFocus(true);
  // Removes the first round of posts as well as the cancel lines; otherwise Posts would return ten
  // entries.
  Files::Remove(NotificationsSdk::RecordsFilePath());
  service.notifications->OnApplicationFocus(false);
  const auto again = Posts();
  ASSERT_EQ(again.size(), 5u);
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].first, posted[i].first);
    EXPECT_NEAR(static_cast<double>(again[i].second), static_cast<double>(posted[i].second), 1.0);
  }
  // Identical text shows that the trigger times are kept as absolute moments. Working them out
  // again from the delays would shift them at every focus change.
  EXPECT_EQ(Files::ReadAllText(CLocalNotificationSerializer::FilePath()).value_or(""), saved);

  // The next run: the device kept the permission, so it is not asked again (a request would now
  // be refused), and the start's schedule moves only the three reminders.
  Files::Remove(NotificationsSdk::ServiceFilePath());
  platform::World::Reset();
  Files::Remove(NotificationsSdk::RecordsFilePath());
  // The permission file was not removed, so this run can find the permission granted although the
  // service file that allowed it is gone.
  Service next = Build();
  auto* nextRoot = platform::GameObject::Create("_BaseGame")->AddComponent<Runner>();
  nextRoot->StartRoutine(PermissionThenSchedule(next.notifications.get()));
  Frames(4);
  EXPECT_TRUE(next.notifications->NotificationsPermitted());
  next.notifications->OnApplicationFocus(false);
  for (const nlohmann::json& line : ReadLines(NotificationsSdk::RecordsFilePath())) {
    EXPECT_FALSE(line.contains("permission_request")) << line;
  }
  ids.clear();
  for (const auto& [id, time] : Posts()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{9, 2, 3, 4, 8}));
}

// Covers text that does not parse and valid JSON without the expected list. Both must end in an
// empty list and a single error naming the file, while a missing file is the normal first start.
TEST_F(ReturnRemindersTest, ABrokenFileLogsOneErrorAndStartsEmptyAndNoFileIsSilent) {
  for (const char* text : {"not json", R"({"other": []})"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Files::WriteAllText(CLocalNotificationSerializer::FilePath(), text));
    platform::LogCapture log;
    Service service = Build();
    EXPECT_TRUE(service.provider->PendingNotifications().empty());
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "notifications_data.txt"), 1);
  }
  Files::Remove(CLocalNotificationSerializer::FilePath());
  platform::LogCapture log;
  Service service = Build();
  EXPECT_TRUE(service.provider->PendingNotifications().empty());
  EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);
}

TEST_F(ReturnRemindersTest, PendingEntriesStayInTimeOrderOnePerIdAndPassedOnesAreDropped) {
  ZuvoEngine::CPendingLocalNotifications pending;
  auto entry = [](int id, std::int64_t time) { return CDetailedNotificationDataLocal(id, "t", "b", "s", "l", time); };
  pending.Add(entry(1, 30));
  pending.Add(entry(2, 10));
  pending.Add(entry(3, 20));
  pending.Add(entry(4, 20));
  pending.Add(entry(5, 40));
  pending.Add(entry(2, 25));  // replaces the entry at 10
  // After the first five adds the order is 2, 3, 4, 1, 5. Adding id 2 again at 25 removes its
  // entry at 10 and puts it between 20 and 30. Ids 3 and 4 share the time 20 and keep the order in
  // which they were added.
  std::vector<int> ids;
  for (const auto& n : pending.GetNotifications()) ids.push_back(n.Id());
  EXPECT_EQ(ids, (std::vector<int>{3, 4, 2, 1, 5}));

  // Drops ids 3 and 4, both due at 20, and keeps id 2, due at 25.
  pending.ClearInvalidNotifications(25);  // the one due exactly now stays
  ids.clear();
  for (const auto& n : pending.GetNotifications()) ids.push_back(n.Id());
  EXPECT_EQ(ids, (std::vector<int>{2, 1, 5}));
}

}  // namespace
}  // namespace Cobaltfern
