// rich_save: writes a new player's save file with a large purse (and a later level) into a data
// folder, so a window run can fill the whole board with bought units against a large line-up.
//   rich_save DATA_DIR SOFT_CURRENCY [LEVEL [TUTORIAL_STATE]]
// TUTORIAL_STATE is the tutorial step's number (10000: done).
#include <cstdio>
#include <cstdlib>

#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/core/Quad.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

int main(int argc, char** argv) {
  using namespace Cobaltfern;
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: rich_save DATA_DIR SOFT_CURRENCY [LEVEL [TUTORIAL_STATE]]\n");
    return 2;
  }
  platform::Files::SetPersistentDataPath(argv[1]);
  platform::Files::CreateDirectory(argv[1]);
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager data(handler);
  data.Load();
  data.Currency().AddCurrency(ECurrency::SoftCurrency, Quad(std::atof(argv[2])), ERewardSource::None);
  if (argc >= 4) data.Progress().Level = std::atoi(argv[3]);
  if (argc == 5) data.Progress().SetTutorialState(static_cast<ETutorialState>(std::atoi(argv[4])));
  data.Save();
  return platform::Files::FileExists(platform::Files::Join(platform::Files::Join(argv[1], "GameSave"), "PlayerData.bin"))
             ? 0
             : 1;
}
