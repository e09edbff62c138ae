// A server payload into the player-data store: any reply is applied or
// refused with a log line, never a crash, a hang or undefined behaviour.
#include "core/data/player_data_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::UseOwnDataFolder();
  PlayerDataManager::SetPlayerStats(std::string(fuzz::AsText(data, size)));
  // Counters the payload may have set are counted on, as a finished game does.
  PlayerDataManager::IncreaseGamePlayCount();
  PlayerDataManager::IncreaseBattleCount();
  (void)PlayerDataManager::CanSpawnAdItem();
  (void)PlayerDataManager::GetShowStartTime();
  (void)PlayerDataManager::GetGrandPrizeString();
  PlayerDataManager::RequestActiveMsg();
  PlayerDataManager::ResetForTests();
  return 0;
}
