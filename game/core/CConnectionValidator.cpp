/*
 * Checks the connection by repeated web requests and covers the game with a screen after three
 * failures in a row. Init copies the addresses and interval, so it must run before checking
 * starts. StartChecking launches the first check and OnUpdate the later ones, each as a coroutine
 * whose handle also marks a check as running. Results go through a shared failure count to
 * ChangeState, which reports the new state to analytics and shows or hides the screen.
 */
#include "game/core/CConnectionValidator.h"

#include "engine/core/CTextTranslation.h"
#include "game/core/CConfigServer.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

using namespace MenuLook;

// Builds the widgets but neither hides the screen nor wires the button; CConnectionScreen::Init
// does both and has to follow.
CConnectionScreen* CConnectionScreen::Build(platform::GameObject& parent) {
  using platform::ui::RectTransform;
  RectTransform& root = platform::ui::CreateUiObject("ConnectionScreen", nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  root.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  auto* screen = root.gameObject().AddComponent<CConnectionScreen>();

  // The board stays visible but takes no press while the screen shows.
  Stretched("Dim", root).gameObject().AddComponent<platform::ui::Image>()->SetColor(Dim);
  RectTransform& panel = Placed("Panel", root, glm::vec2(0.5f), glm::vec2(620.0f, 420.0f));
  AddPanel(panel, Navy);
  RectTransform& title = Placed("Title", panel, glm::vec2(0.5f, 1.0f), glm::vec2(540.0f, 200.0f), glm::vec2(0.0f, -130.0f));
  AddLabel(title, 38.0f, true, true);
  title.gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Screen.Connection.Title");
  // On the panel's lower half, a direct child of the screen (ConnectionScreen/ButtonConnect).
  platform::ui::Button* button =
      MakeButton("ButtonConnect", root, glm::vec2(0.5f), glm::vec2(400.0f, 112.0f), glm::vec2(0.0f, -110.0f), Accent);
  if (auto* label = button->gameObject().GetComponentInChildren<platform::ui::Text>(true)) {
    label->SetFontSize(38.0f);
    label->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Screen.Connection.Retry");
  }
  screen->button = button;
  return screen;
}

void CConnectionScreen::Init(CConnectionValidator* pController) {
  controller = pController;
  if (platform::ui::Button* b = button.Get()) {
    // Clearing first keeps a second Init from making one press act twice. It drops listeners added
    // elsewhere too.
    b->onClick.RemoveAllListeners();
    // The listener holds a Ref and checks it on each press, so it does not rely on a raw pointer
    // to the screen.
    b->onClick.AddListener([self = platform::Ref<CConnectionScreen>(this)] {
      if (CConnectionScreen* screen = self.Get()) screen->OnButtonClick();
    });
  }
  SetState(false);
}

void CConnectionScreen::SetState(bool state) { gameObject().SetActive(state); }

// Only shows the toast: the press starts no check, and the screen goes away when ChangeState
// reports Connected.
void CConnectionScreen::OnButtonClick() { CUiSimpleTooltip::ShowOnGameRoot("Generic.Connecting"); }

void CConnectionScreen::OnDestroyed() {
  if (platform::ui::Button* b = button.Get()) b->onClick.RemoveAllListeners();
}

// The screen is a child of the validator's object, so hiding it does not deactivate the validator
// that must bring it back.
CConnectionValidator* CConnectionValidator::Build(platform::GameObject& parent) {
  platform::GameObject* object = platform::GameObject::Create("ConnectionValidator", &parent.transform());
  auto* validator = object->AddComponent<CConnectionValidator>();
  validator->screen = CConnectionScreen::Build(*object);
  return validator;
}

void CConnectionValidator::Init() {
  const CConfigServer& settings = CConfigServer::Current();
  WebServers = settings.webServers;
  checkInterval = settings.connectionCheckInterval;
  if (screen != nullptr) screen->Init(this);
  // Also returns the address choice to the first server, since ProcessConnection derives the index
  // from this count.
  failedRequests = 0;
}

void CConnectionValidator::RefreshConnection() {
  if (CConfigServer::Current().connectionCheck) StartChecking();
}

// The first check starts at once. Calling this during a check stops that one and begins anew.
void CConnectionValidator::StartChecking() {
  repeating = true;
  ProcessConnection();
}

void CConnectionValidator::OnUpdate() {
  if (!repeating || activeRoutine) return;
  // The interval runs from the start of the last check: with 10 seconds, a check that gives up
  // after 6 is followed by the next 4 seconds later. Unscaled time keeps checks going when game
  // time is slowed or paused.
  if (platform::Time::unscaledTime() - lastRequestTime >= checkInterval) ProcessConnection();
}

void CConnectionValidator::ProcessConnection() {
  // Stops a check still under way, so two never run together and count the same outage twice.
  Release();
  if (WebServers.empty()) return;
  // Each counted failure moves on to the next address: with two servers, counts 0, 1 and 2 pick
  // the first, second and first. The empty test above also guards this modulo.
  const std::string address = WebServers[static_cast<std::size_t>(failedRequests) % WebServers.size()];
  lastRequestTime = platform::Time::unscaledTime();
  activeRoutine = StartRoutine(CheckRoutine(address));
}

// The address is taken by value because the coroutine outlives the caller's local string.
platform::Routine CConnectionValidator::CheckRoutine(std::string address) {
  platform::net::WebRequestOptions options;
  options.timeoutSeconds = Timeout;
  options.maxBytes = 64 * 1024;
  platform::net::WebRequest request = platform::net::WebRequest::Get(address, options);
  // The request's time-out runs on the wall clock, so a fixed-step run cannot give up on a
  // socket before the socket has had its 6 seconds.
  co_await platform::WaitUntil{[&request] { return request.IsDone() || request.Expired(); }};
  // Expiry without completion counts as a failure. Of the results only ConnectionError is ruled
  // out, so any other one with at least one byte passes.
  if (request.IsDone() && request.Result() != platform::net::WebResult::ConnectionError &&
      request.DownloadedBytes() > 0) {
    // Any answer ends a run of failures, also while still Connected: only three failures in a
    // row show the screen.
    failedRequests = 0;
    if (activeState != EConnectionState::Connected) ChangeState(EConnectionState::Connected);
  } else {
    platform::Log::Info("Connection check of {} failed: {}", address,
                        request.IsDone() ? request.Error() : std::string("no answer in time"));
    // Once in Error the count rests, so a long outage sends no further Error events and keeps
    // trying the same address.
    if (activeState != EConnectionState::Error) {
      ++failedRequests;
      if (failedRequests >= RequiredAttempts) ChangeState(EConnectionState::Error);
    }
  }
  // Without this OnUpdate would take the check as still running and never start another.
  activeRoutine = {};
}

// Applies a state reported by a caller under the same three-failure rule. A report equal to the
// current state is dropped first and leaves the count untouched.
void CConnectionValidator::SetConnectionState(EConnectionState state) {
  if (state == activeState) return;
  if (state == EConnectionState::Error) {
    ++failedRequests;
    if (failedRequests >= RequiredAttempts) ChangeState(EConnectionState::Error);
  } else if (state == EConnectionState::Connected) {
    failedRequests = 0;
    // One Connected report is enough to recover, while Error needs RequiredAttempts of them.
    ChangeState(EConnectionState::Connected);
  } else if (failedRequests >= RequiredAttempts) {
    ChangeState(state);
  }
}

// Does not compare with the current state, so callers do that to avoid duplicate analytics events.
// None shows the screen just as Error does.
void CConnectionValidator::ChangeState(EConnectionState state) {
  activeState = state;
  CAnalytics::NetworkConnection(std::string_view(EConnectionStateName(state)));
  if (screen != nullptr) screen->SetState(state != EConnectionState::Connected);
}

// Leaves `repeating` set, so OnUpdate can start a new check later.
void CConnectionValidator::Release() {
  if (activeRoutine) StopRoutine(activeRoutine);
  activeRoutine = {};
}

}  // namespace Cobaltfern
