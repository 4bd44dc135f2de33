/*
 * Checks how an entity data asset fills its palette from a picture, copies a texture and loads
 * from registered content, and which values a default tuning record starts with. The picture tests
 * build a small texture in memory, point the asset at it and call GetMainColorsFromSprite, which
 * rewrites colorArr in place. The size of colorArr before that call is the number of colours asked
 * for. The last test reaches the same call through the resource loader.
 */
#include <gtest/gtest.h>

#include <memory>

#include "entities/entity_data.h"
#include "entities/entity_data_so.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kClear{1, 1, 1, 0};

class EntityDataTest : public testing::EngineFixture {
protected:
    // The height comes from an integer division, so the pixel count must be a multiple of a
    // non-zero width: 8 pixels at width 4 give height 2. The caller must keep the returned pointer
    // alive, because the tests hand the asset only a raw pointer to it.
    std::unique_ptr<Texture> Picture(int32_t width, std::vector<Color> pixels) {
        auto texture = std::make_unique<Texture>();
        texture->width = width;
        texture->height = static_cast<int32_t>(pixels.size()) / width;
        texture->pixels = std::move(pixels);
        return texture;
    }
};

TEST_F(EntityDataTest, MainColoursAreTheMostFrequentVisibleOnesTiesInPixelOrder) {
    auto picture = Picture(4, {kBlue, kRed, kClear, kRed, kGreen, kBlue, kClear, kClear});
    EntityData_SO data;
    data.entityDetails.Texture = picture.get();
    // Two slots for three visible colours: green, met once, has to drop out.
    data.entityDetails.colorArr.resize(2);
    data.GetMainColorsFromSprite();
    // red 2, blue 2 (blue met first), green 1; transparent pixels never count.
    EXPECT_EQ(data.entityDetails.colorArr, (std::vector<Color>{kBlue, kRed}));
}

TEST_F(EntityDataTest, FewerVisibleColoursThanSlotsGiveAShorterPalette) {
    auto picture = Picture(2, {kGreen, kRed, kRed, kClear});
    EntityData_SO data;
    EXPECT_EQ(data.entityDetails.colorArr.size(), 3u);
    data.entityDetails.Texture = picture.get();
    data.GetMainColorsFromSprite();
    EXPECT_EQ(data.entityDetails.colorArr, (std::vector<Color>{kRed, kGreen}));
}

TEST_F(EntityDataTest, WithoutAPictureItLogsAndKeepsThePalette) {
    LogCapture log;
    EntityData_SO data;
    data.GetMainColorsFromSprite();
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"没有相关的图片"}));
    EXPECT_EQ(data.entityDetails.colorArr, std::vector<Color>(3, Color{0, 0, 0, 0}));
}

TEST_F(EntityDataTest, DuplicateTextureIsAnIndependentCopy) {
    auto picture = Picture(2, {kRed, kGreen});
    std::unique_ptr<Texture> copy = EntityData_SO::duplicateTexture(*picture);
    EXPECT_EQ(copy->width, 2);
    EXPECT_EQ(copy->pixels, picture->pixels);
    // Writing to the copy after the equality check shows that the two textures do not share pixel
    // storage.
    copy->pixels[0] = kBlue;
    EXPECT_EQ(picture->pixels[0], kRed);
}

TEST_F(EntityDataTest, TheDataAssetAndTheTuningRecordLoadFromContent) {
    // The colour string carries no alpha, and the palette must still hold kGreen with alpha 1. A
    // missing alpha therefore has to load as opaque, or the pixel would not match.
    engine.Resources().RegisterSource("Textures/Goblin",
                                      Json::parse(R"({"type": "Texture", "width": 1, "height": 1,
        "pixels": ["#00FF00"]})"));
    engine.Resources().RegisterSource("Data/Entities/Goblin", Json::parse(R"({"type": "EntityData_SO",
        "entityDetails": {"EntityName": "哥布林", "Texture": {"asset": "Textures/Goblin"}}})"));
    auto* data = Resources::Load<EntityData_SO>("Data/Entities/Goblin");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->entityDetails.EntityName, "哥布林");
    data->GetMainColorsFromSprite();
    EXPECT_EQ(data->entityDetails.colorArr, (std::vector<Color>{kGreen}));

    EntityData defaults;
    EXPECT_FLOAT_EQ(defaults.walkSpeed, 5);
    EXPECT_EQ(defaults.amountofJump, 2);
    EXPECT_FLOAT_EQ(defaults.jumpBackXVelocity, -5);
    EXPECT_EQ(defaults.teleportOffset, Vector3(5, 0, 0));
    EXPECT_EQ(defaults.wallJumpAngle, Vector2(1, 1));
}

}  // namespace
}  // namespace tumble
