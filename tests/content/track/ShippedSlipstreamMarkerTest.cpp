// The slipstream marker on the shipped traffic of every category: each opponent copy trails a
// marker with a mesh the ItemSlipsteam tints and the two clips it plays; taking the slipstream
// moves the chevrons and the reset puts them back to rest.
#include <gtest/gtest.h>

#include "ShippedTrackFixture.h"
#include "engine/animation/Animation.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/racers/ItemSlipsteam.h"
#include "game/racers/Opponent.h"
#include "game/track/Pool.h"

namespace {

using shipped_track::ShippedTrackFixture;

// Reads back the mesh, clips, colour and position of the marker that hangs beneath pooled traffic
// copies. One test walks the pools directly, while the others lay a copy on the road through place
// and look up its ItemSlipsteam. StartItem has to run before GetItem, because the resting place of
// the chevrons is read between the two calls.
class ShippedSlipstreamMarkerTest : public ShippedTrackFixture {};

TEST_F(ShippedSlipstreamMarkerTest, EveryTrafficCopyTrailsAVisibleMarkerWithItsClips) {
    for (PoolObjType type : {PoolObjType::Opponent, PoolObjType::Opponent_Slow}) {
        const Pool* pool = pools->GetPool(type);
        ASSERT_NE(pool, nullptr);
        // An empty pool would skip the loop below and pass without looking at a single copy.
        ASSERT_GT(pool->Size(), 0);
        for (int i = 0; i < pool->Size(); ++i) {
            engine::GameObject& copy = *pool->GetObj(i)->Obj();
            SCOPED_TRACE(copy.name());
            copy.setActive(true);
            auto* marker = copy.getComponentInChildren<ItemSlipsteam>(true);
            ASSERT_NE(marker, nullptr);
            ASSERT_NE(marker->anim, nullptr) << "no clip player";
            EXPECT_NE(marker->anim->state(ItemSlipsteam::clipForward), nullptr);
            EXPECT_NE(marker->anim->state(ItemSlipsteam::clipBackward), nullptr);
            ASSERT_NE(marker->mat, nullptr) << "nothing drawn";
            const auto* filter = marker->gameObject().getComponentInChildren<engine::MeshFilter>(true);
            ASSERT_NE(filter, nullptr);
            EXPECT_GT(filter->mesh->triangleCount(), 0u);
            // It lies on the road behind the opponent's box.
            const auto bounds = filter->mesh->bounds();
            // The foremost point of the mesh must stay behind the copy's origin: a marker at z -3
            // whose mesh reaches 1 forward gives -2 and passes, one reaching 4 forward gives 1 and
            // fails.
            EXPECT_LT(marker->transform().localPosition().z + bounds.max.z, 0.0f);
            copy.setActive(false);
        }
    }
}

TEST_F(ShippedSlipstreamMarkerTest, TakingTheSlipstreamPlaysTheClipAndTheResetRestsIt) {
    PoolObj* opponent = place(PoolObjType::Opponent, {0, 0, 50});
    ASSERT_NE(opponent, nullptr);
    auto* marker = opponent->Obj()->getComponentInChildren<ItemSlipsteam>(true);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->mat, nullptr);
    marker->StartItem();
    ASSERT_TRUE(marker->gameObject().activeSelf());
    EXPECT_EQ(marker->mat->color, marker->enabledColor);
    engine::Transform* chevrons = marker->transform().find("Marker");
    ASSERT_NE(chevrons, nullptr);
    const glm::vec3 rest = chevrons->localPosition();

    marker->GetItem();
    // A quarter of a second samples the clip while it is still moving; the further second below
    // lets it finish, and the position must then equal the rest exactly.
    runFor(0.25);
    EXPECT_GT(chevrons->localPosition().z, rest.z + 1.0f) << "the chevrons rush forward";
    runFor(1.0);
    EXPECT_EQ(chevrons->localPosition(), rest);

    marker->UpdateMaterial(false);
    EXPECT_EQ(marker->mat->color, marker->disabledColor);
}

// The chevrons cover the stretch where the slipstream counts: 10 units forward, 15 backward.
TEST_F(ShippedSlipstreamMarkerTest, TheChevronsReachAsFarAsTheSlipstreamCounts) {
    for (float distance : {10.0f, 15.0f}) {
        // Set before the copy is laid, so that the marker starts with this distance already in
        // force.
        GameplayData::DistSlipsteam = distance;
        PoolObj* opponent = place(PoolObjType::Opponent, {0, 0, 50});
        ASSERT_NE(opponent, nullptr);
        auto* marker = opponent->Obj()->getComponentInChildren<ItemSlipsteam>(true);
        ASSERT_NE(marker, nullptr);
        const auto* filter = marker->gameObject().getComponentInChildren<engine::MeshFilter>(true);
        ASSERT_NE(filter, nullptr);
        const glm::vec3 far =
            marker->transform().localToWorldMatrix() * glm::vec4(filter->mesh->bounds().min, 1.0f);
        // With the opponent at z 50 and the marker at local z m, this is 52 + m - far.z. For a
        // distance of 10 the tolerance accepts 8.5 to 11.5, so the far edge lies 6.5 to 9.5 units
        // behind 50 + m.
        const float behindTheBox =
            opponent->Obj()->transform().position().z + marker->transform().localPosition().z + 2.0f - far.z;
        EXPECT_NEAR(behindTheBox, distance, 1.5f) << "slipstream distance " << distance;
        // Frees the copy so that the next distance starts with a new placement.
        release(opponent);
    }
}

}  // namespace
