/*
 * Compares labels in the publishing windows with a table of Chinese and English texts. One copy of
 * each window is made from its content template and shared by that window's rows. The table is
 * checked once before any language is chosen and again after switching to English, on the same
 * copies, so the second pass proves that existing labels change.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "localization/localization_manager.h"
#include "platform/content/resources.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

struct WindowTexts : testing::EngineFixture {
    // The windows are loaded by path, so the engine needs the demo content.
    WindowTexts() : EngineFixture(testing::ContentSettings()) {}
};

// Each window's own texts follow the language, also for a window made while another language is chosen.
TEST_F(WindowTexts, EveryPublishingWindowShowsItsOwnTextsInTheChosenLanguage) {
    struct Case {
        const char* window;
        const char* node;
        const char* chinese;
        const char* english;
    };
    // The Chinese column also pins the starting language, since nothing selects one before the
    // first pass.
    const Case cases[] = {
        {"Publishing/HUDWnd", "Panel/ButtonRow/ConfirmBtn/Default", "确定", "OK"},
        {"Publishing/HUDWnd", "Panel/ButtonRow/CancelBtn/Default", "取消", "Cancel"},
        {"Publishing/TreasureWnd", "Panel/Title", "神秘宝箱", "Mystery Chest"},
        {"Publishing/TreasureWnd", "Panel/OpenBtn/Label", "打开宝箱", "Open Chest"},
        {"Publishing/TreasureWnd", "Panel/CloseBtn/Label", "关闭", "Close"},
        {"Publishing/ConsentWnd", "Panel/Title", "用户协议与隐私政策", "Terms and Privacy"},
        {"Publishing/ConsentWnd", "Panel/AgreeBtn/Label", "同意", "Accept"},
        {"Publishing/ConsentWnd", "Panel/DeclineBtn/Label", "拒绝", "Decline"},
        {"Publishing/AdWnd", "Body/Title", "广告", "Advertisement"},
        {"Publishing/AdWnd", "CloseBtn/Label", "关闭", "Close"},
    };
    // Borrowed pointers: the nodes belong to the scene.
    std::map<std::string, SceneNode*> copies;
    for (const Case& c : cases) {
        // A window with several rows, such as TreasureWnd with three, is instantiated at its first
        // row only.
        if (copies.count(c.window)) continue;
        SceneNode* source = Resources::Load<SceneNode>(c.window);
        ASSERT_NE(source, nullptr) << c.window;
        copies[c.window] = Instantiate(*source);
    }
    // A node that is not found yields "(missing)", which fails the comparison with its path
    // printed.
    auto textOf = [&](const Case& c) -> std::string {
        SceneNode* node = copies[c.window]->Find(c.node);
        return node ? node->GetComponent<Text>()->text : "(missing)";
    };
    Frame();
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c), c.chinese) << c.window << " " << c.node;
    LocalizationManager::Instance()->SetCurrentLanguage(LanguageEnum::English);
    Frame();
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c), c.english) << c.window << " " << c.node;
    // The text after << is evaluated only when the check fails, so front() has a line to return.
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty()) << log.Lines(LogLevel::Error).front();
}

}  // namespace
}  // namespace tumble
