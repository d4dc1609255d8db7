/*
 * Checks the singleton that creates, finds and removes SkeletonActors by id. The manager owns its
 * actors: callers get plain pointers, which are no longer valid once the id is removed or the
 * instance destroyed.
 */
#include "Animation/SkeletalAnimation/CharacterManager.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

class CharacterManagerTest : public ::testing::Test {
protected:
    // The instance outlives a single test, so it is dropped both before and after each one. Ids
    // taken elsewhere would otherwise make a creation fail.
    void SetUp() override { CharacterManager::destroyInstance(); }
    void TearDown() override { CharacterManager::destroyInstance(); }
};

TEST_F(CharacterManagerTest, AnIdHoldsOneActor) {
    CharacterManager* characters = CharacterManager::getInstancePtr();
    EXPECT_EQ(characters, CharacterManager::getInstancePtr());
    EXPECT_EQ(nullptr, characters->getSkeletonActorWithID(0));
    SkeletonActor* first = characters->createSkeletonActorWithID(0);
    ASSERT_NE(nullptr, first);
    // Creating under a used id gives null and leaves the first actor in place, so callers must
    // check the result.
    EXPECT_EQ(nullptr, characters->createSkeletonActorWithID(0));
    EXPECT_EQ(first, characters->getSkeletonActorWithID(0));
    SkeletonActor* second = characters->createSkeletonActorWithID(1);
    EXPECT_NE(first, second);
    EXPECT_EQ(2u, characters->getActorCount());
}

TEST_F(CharacterManagerTest, RemovingDestroysTheActorOnlyWhenPresent) {
    CharacterManager* characters = CharacterManager::getInstancePtr();
    EXPECT_FALSE(characters->removeSkeletonActorWithID(3));
    characters->createSkeletonActorWithID(3);
    EXPECT_TRUE(characters->removeSkeletonActorWithID(3));
    EXPECT_EQ(nullptr, characters->getSkeletonActorWithID(3));
    EXPECT_FALSE(characters->removeSkeletonActorWithID(3));
    // The id is free again.
    EXPECT_NE(nullptr, characters->createSkeletonActorWithID(3));
}

TEST_F(CharacterManagerTest, TheManagerTakesItsActorsWithIt) {
    CharacterManager::getInstancePtr()->createSkeletonActorWithID(5);
    CharacterManager::destroyInstance();
    // getInstancePtr builds a new manager after the old one was destroyed, and the new one knows
    // no ids.
    EXPECT_EQ(nullptr, CharacterManager::getInstancePtr()->getSkeletonActorWithID(5));
}

}  // namespace
