// The fixed scene drawn on 16- and 32-bit screens at both scales, compared
// with the committed reference pictures. scripts/update_reference_pictures.sh
// regenerates the references; run it only when a change of the picture is meant.
#include <gtest/gtest.h>

#include <string>

#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/render_support.h"
#include "support/temp_tree.h"

namespace {

struct SceneCase {
  const char *name;
  int depth;
  float scale;
};

struct ReferenceScene : ::testing::TestWithParam<SceneCase> {
  TempTree tree;
  void TearDown() override { TearDownFixedScene(); }
};

TEST_P(ReferenceScene, MatchesTheCommittedPicture) {
  const SceneCase &c = GetParam();
  ASSERT_TRUE(LoadGamePictures(tree, c.scale, c.depth, "classic"));
  SetUpFixedScene();
  DrawFixedScene();
  std::string reference = std::string(CORVANE_FIXTURES "/render/reference/") + c.name + ".png";
  std::string update = std::string(CORVANE_BINARY_DIR "/") + c.name + ".bmp";
  std::string message;
  // Small differences of rounding between SDL builds pass; a moved or missing picture does not.
  int pixels = Screen->w * Screen->h;
  EXPECT_TRUE(MatchesReference(Screen, reference, update, 12, pixels / 500, &message)) << message;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceScene,
                         ::testing::Values(SceneCase{"scene_32bit_full", 32, 1.0f},
                                           SceneCase{"scene_16bit_full", 16, 1.0f},
                                           SceneCase{"scene_32bit_half", 32, 0.5f},
                                           SceneCase{"scene_16bit_half", 16, 0.5f}),
                         [](const ::testing::TestParamInfo<SceneCase> &info) { return std::string(info.param.name); });

}  // namespace
