// The names under which the game keeps its few values on the device.
#pragma once

struct PrefKeys {
  static constexpr const char* Username = "Username";
  static constexpr const char* PlayerToken = "PlayerToken";
  static constexpr const char* AuthToken = "AuthToken";
  static constexpr const char* CachedVerCode = "CachedVerCode";
  static constexpr const char* LanguageSettings = "LanguageSettings";
  static constexpr const char* TotalBattleCount = "TotalBattleCount";
  static constexpr const char* TotalPlayCount = "TotalPlayCount";
  static constexpr const char* AdItemsCollected = "AdItemsCollected";
  static constexpr const char* PendingItems = "PendingItems";
};
