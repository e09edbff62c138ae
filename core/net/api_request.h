// The named requests of the game backend, with the numbers and paths the
// server knows them by.
#pragma once

#include <string>

// The member name is sent as "requestname". No request has the number 11.
enum class ApiRequest : int {
  LoginPlayer = 0,
  RequestVerificationCode = 1,
  SubmitVerificationCode = 2,
  GetShowInfo = 3,
  GetPlayerInfo = 4,
  PurchasedItem = 5,
  BattleJoin = 6,
  BattlePing = 7,
  BattleElimiated = 8,
  BattleCollectedCookie = 9,
  BattleResults = 10,
  MainEventPing = 12,
  MainEventElimiated = 13,
  MainEventResults = 14,
  PurchaseWithCookies = 15,
  SubmitPromoCode = 16,
  DeleteAcount = 17,
  MainEventPlayerDied = 18,
  SSyncPlayer = 19,
};

// "MainEventPlayerDied" for MainEventPlayerDied; "" for a number that is no request.
std::string ApiRequestName(ApiRequest request);
