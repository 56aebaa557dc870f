// What the front-end menus do for the shell: at start-up they hand the game
// settings record to its readers (the save data's reset and load, the
// battle rules, the input layer, the pad maps, the key guide), load the
// option text tables, register the boot sequence (10), the notice picture
// (34), the title (3), the main menu (5) and the options (22), and, in a
// demo run, play the front end by themselves before each scene.
#pragma once
#include "shell/shell_hooks.h"

ShellHooks Menu_ShellHooks();
// The record's readers only (tests that run without the shell).
void Menu_InstallSettingServices();
// The option pages the factory builds, and what the pages ask of the menus.
void Menu_InstallOptionPages();
// The front end's scenes and the boot's menu services (tests that run
// without the shell).
void Menu_RegisterFrontEnd();
