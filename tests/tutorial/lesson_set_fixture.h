// A lesson set built in code (no scripts) and a tutorial manager to run it,
// in the tutorial's play type. Whatever a test hands the manager as its
// battle services, and the menu's binding, go again afterwards.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "chara/state/battle_flow_state.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

class LessonSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.Info = std::make_unique<CTutorialInfo>();
        g_BtlModeInfo.playKind = kPlayKindTutorial;
    }
    void TearDown() override {
        manager.Setup(nullptr);
        TutorialMenu_BindData(nullptr);
        TutorialManager_SetServices({});
        g_BtlModeInfo = BtlModeInfo{};
    }

    // A lesson with the default values and empty per-lesson entries.
    CTutorialInfo_Item& AddLesson() {
        set.Info->items.push_back(std::make_unique<CTutorialInfo_Item>());
        const size_t count = set.Info->items.size();
        set.PlayerDummy.resize(count);
        set.EnemyDummy.resize(count);
        set.Hints.resize(count);
        return *set.Info->items.back();
    }
    // Binds the set and chooses a lesson.
    void Use(uint32_t index = 0) {
        manager.Setup(&set);
        manager.SetLesson(0, index);
    }

    CTutorialChara set;
    CTutorialManager manager;
};
