// What the front-end menus do for the shell: at start-up they hand the game
// settings record to its readers (the save data's reset and load, the
// battle rules, the input layer, the pad maps, the key guide), load the
// option text tables and register the options scene (22).
#pragma once
#include "shell/shell_hooks.h"

ShellHooks Menu_ShellHooks();
// The record's readers only (tests that run without the shell).
void Menu_InstallSettingServices();
// The option pages the factory builds, and what the pages ask of the menus.
void Menu_InstallOptionPages();
