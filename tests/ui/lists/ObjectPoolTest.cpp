/*
 * Checks how ObjectPool hands out, takes back and reuses objects. The scene supplies an inactive
 * container for waiting objects, an active parent for shown ones, and a factory that counts what
 * it makes, so a test can tell reuse from creation. Returning goes through a static call that gets
 * only the object, which is why objects without a living pool are tested too.
 */
#include "ui/lists/ObjectPool.h"

#include "common/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITestSupport.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using Engine::GameObject;
using UITest::UIScene;

namespace {
struct PoolScene : UIScene {
    GameObject& waiting = ObjectPool::CreatePoolContainer(Root(), "pool_container");
    GameObject& shown = Box(Root(), "shown", {100, 100});
    int made = 0;
    ObjectPool::ObjectTemplate Template() {
        // The lambda captures the scene by pointer, so the scene must outlive a pool that may
        // still create objects; tests declare it first.
        return [this](GameObject& parent) -> GameObject& {
            ++made;
            return Engine::UIObject::Create("item", parent);
        };
    }
};
} // namespace

TEST(ObjectPool, TheFirstGetReturnsAPreMadeObjectAndAFullPoolMakesANewOne) {
    PoolScene s;
    ObjectPool pool(s.Template(), 1, s.waiting);
    EXPECT_EQ(s.made, 1);
    EXPECT_FALSE(s.waiting.ActiveSelf()); // the container is inactive
    // Starts as the opposite of the expected result, so the check below fails if the call leaves
    // it untouched.
    bool instantiated = true;
    GameObject& first = pool.GetObject(s.shown, instantiated);
    EXPECT_FALSE(instantiated);
    EXPECT_EQ(first.Parent(), &s.shown);
    EXPECT_TRUE(first.ActiveInHierarchy());
    GameObject& second = pool.GetObject(s.shown, instantiated);
    EXPECT_TRUE(instantiated);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(s.made, 2);
}

TEST(ObjectPool, ReturnedObjectsWaitInactiveAndAreReusedInCreationOrder) {
    PoolScene s;
    ObjectPool pool(s.Template(), 0, s.waiting);
    GameObject& a = pool.GetObject(s.shown);
    GameObject& b = pool.GetObject(s.shown);
    ObjectPool::ReturnObjectToPool(b);
    ObjectPool::ReturnObjectToPool(a);
    EXPECT_EQ(b.Parent(), &s.waiting);
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_EQ(pool.InPoolCount(), 2u);
    bool instantiated = true;
    // b was returned first, yet a comes out: reuse follows creation order, not return order.
    EXPECT_EQ(&pool.GetObject(s.shown, instantiated), &a); // a was made first
    EXPECT_FALSE(instantiated);
    pool.ReturnAllObjectsToPool();
    EXPECT_EQ(pool.InPoolCount(), 2u);
    EXPECT_EQ(s.made, 2);
}

TEST(ObjectPool, AFadeGroupPoolFadesInsteadOfDeactivating) {
    PoolScene s;
    // The container here is the active parent, so a returned object stays active and is hidden by
    // its group's alpha alone.
    ObjectPool pool(s.Template(), 0, s.shown, ObjectPool::PoolBehaviour::FadeGroup);
    GameObject& o = pool.GetObject();
    auto* group = o.GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->BlocksRaycasts());
    ObjectPool::ReturnObjectToPool(o);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST(ObjectPool, ReturningAnObjectOfNoPoolWarnsAndLeavesItWhereItIs) {
    PoolScene s;
    GameObject& stray = s.Box(s.shown, "stray", {10, 10});
    LogCapture log;
    ObjectPool::ReturnObjectToPool(stray);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[ObjectPool] ReturnToPool: stray does not belong to any pool."});
    EXPECT_EQ(stray.Parent(), &s.shown);
    // An object whose pool has gone belongs to no pool either.
    GameObject* orphan = nullptr;
    {
        // The pool ends with this block while the object lives on in the scene, still under its
        // parent.
        ObjectPool pool(s.Template(), 0, s.waiting);
        orphan = &pool.GetObject(s.shown);
    }
    // Drops the warning about the stray object, so the count of 1 below belongs to the orphan
    // alone.
    log.Clear();
    ObjectPool::ReturnObjectToPool(*orphan);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(orphan->Parent(), &s.shown);
}
