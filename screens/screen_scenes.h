// The scenes of the login and lobby screens, and the chat bubble templates,
// registered by name for the state machine to load.
#pragma once

// Registers the scenes "LoginScreen" and "Lobby" and the templates
// "Prefabs/Lobby/ChatMsg_R" and "Prefabs/Lobby/ChatMsg_L". Call once at
// program start, before the first scene loads.
void RegisterLoginScenes();

// Every screen's scene as the game registers them: the game and battle
// screens bound to the store, the menu, rules and stats, the login, the lobby,
// the settings, the store and the account deletion. The app and the journey
// tests share this, so the tests press the game's own scenes.
void RegisterAppScenes();

// The parts, for tests that build one scene on its own.
void RegisterLoginScreenScene();
void RegisterLobbyScene();
void RegisterChatTemplates();
