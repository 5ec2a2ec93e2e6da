// Items and the contact rule with the tanks, items and physics world the game builds.
#include "app/match.h"
#include "core/game_state.h"
#include "game/combat_rules.h"
#include "game/contact_rules.h"
#include "game/item.h"
#include "game/remote_controlled_tank.h"
#include "game/tank.h"
#include "physics/bullet_physics.h"
#include "physics/game_map_util.h"
#include "tests/support/game_world.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using velkor::players;
using velkor::scene::Item;
using velkor::scene::Kind;
using velkor::scene::onContactProcessed;
using velkor::test::GameWorld;
using velkor::test::WorldOptions;

// A kind that differs from `kind` and is no duck.
Kind otherKind(Kind kind) {
    return kind == Kind::Rock ? Kind::Paper : Kind::Rock;
}

// Calls the rule directly with a point whose applied impulse is the only value set, so a test can
// pick the strength and the order of the two bodies without stepping the world.
bool contact(btCollisionObject* a, btCollisionObject* b, float impulse = 0.0f) {
    btManifoldPoint point;
    point.m_appliedImpulse = impulse;
    return onContactProcessed(point, a, b);
}

// Each test gets a fresh world in which `players[0]` and `players[1]` have tanks. Tests that need
// a third tank build a remote one for `players[2]`.
class ItemsAndContacts : public ::testing::Test {
protected:
    ItemsAndContacts() : world(WorldOptions{2}) {}

    // Gives the first field item that is a duck, or the first that is none, depending on `duck`.
    // The result is null when the field has no such item, so callers assert before they use it.
    Item* fieldItemOf(bool duck) {
        for (Item* item : world.fieldItems()) {
            if ((item->kind == Kind::Duck) == duck) {
                return item;
            }
        }
        return nullptr;
    }

    GameWorld world;
};

// Both tanks start with a kind unlike the item's. A tank that shows the item's kind afterwards can
// only have got it by taking the item.
TEST_F(ItemsAndContacts, TheFirstOfTwoTanksTakesTheItem) {
    Item* item = fieldItemOf(false);
    ASSERT_NE(item, nullptr);
    velkor::scene::Tank* first = players[0].tank;
    velkor::scene::Tank* second = players[1].tank;
    first->setKind(otherKind(item->kind));
    second->setKind(otherKind(item->kind));
    // Noted before the contacts, as the second tank must end with exactly this kind.
    const Kind secondKind = second->kind;
    world.sound().clear();

    // Bullet hands the bodies in either order.
    EXPECT_TRUE(contact(first->chassisBody.get(), item->body.get()));
    EXPECT_TRUE(contact(item->body.get(), second->chassisBody.get()));

    EXPECT_TRUE(item->taken);
    EXPECT_TRUE(item->hidden);
    EXPECT_EQ(first->kind, item->kind);
    EXPECT_EQ(second->kind, secondKind);
    EXPECT_EQ(world.sound().count(velkor::scene::kindSound(item->kind)), 1);
    // A taken item is hidden but still counts as a field item until its replacement is due, so the
    // count stays at 12.
    EXPECT_EQ(world.fieldItems().size(), 12u);
}

TEST_F(ItemsAndContacts, ATakenItemIsReplacedFromThePoolAfterTwentySeconds) {
    Item* item = fieldItemOf(false);
    ASSERT_NE(item, nullptr);
    contact(players[0].tank->chassisBody.get(), item->body.get());
    ASSERT_TRUE(item->taken);
    // Spot and pool are copied now because the second update changes both: it moves the item to
    // (-100, -100, -100) and exchanges it for a spare.
    const glm::vec3 spot(item->localMatrix[3]);
    const std::vector<Item*> idleBefore = Util::gameMapUtil->idleItems;

    // 19.5 s is just short of the twenty seconds, and the 0.6 s below bring the sum to 20.1 s. The
    // pair brackets the limit and shows that the item adds up the time of its updates.
    item->update(19.5f);
    EXPECT_TRUE(item->taken);
    EXPECT_EQ(world.fieldItems().size(), 12u);

    item->update(0.6f);
    EXPECT_FALSE(item->taken);
    EXPECT_TRUE(item->hidden);
    EXPECT_EQ(glm::vec3(item->localMatrix[3]), glm::vec3(-100.0f));
    // One spare leaves the pool and the taken item joins at the back, so the item waits behind the
    // spares that were there before it.
    ASSERT_EQ(Util::gameMapUtil->idleItems.size(), 7u);
    EXPECT_EQ(Util::gameMapUtil->idleItems.back(), item);

    // Exactly one item left the pool and now stands, shown, at the taken item's spot.
    const auto fieldNow = world.fieldItems();
    // The 12 items from before and one replacement make 13: the returned item still counts here
    // although it is back in the pool.
    ASSERT_EQ(fieldNow.size(), 13u);
    int replacements = 0;
    for (Item* candidate : idleBefore) {
        if (std::find(fieldNow.begin(), fieldNow.end(), candidate) != fieldNow.end()) {
            ++replacements;
            const glm::vec3 at(candidate->localMatrix[3]);
            EXPECT_NEAR(glm::distance(at, spot), 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(replacements, 1);
}

TEST_F(ItemsAndContacts, ATakenItemRefusesTheNextTank) {
    Item* item = fieldItemOf(false);
    ASSERT_NE(item, nullptr);
    contact(players[0].tank->chassisBody.get(), item->body.get());
    // The second tank gets a kind unlike the item's, otherwise a wrong second take would leave its
    // kind unchanged and go unnoticed.
    const Kind before = otherKind(item->kind);
    players[1].tank->setKind(before);
    contact(players[1].tank->chassisBody.get(), item->body.get());
    EXPECT_EQ(players[1].tank->kind, before);
}

TEST_F(ItemsAndContacts, OnlyHardCrashesBetweenPlayerTanksSound) {
    velkor::scene::Tank* first = players[0].tank;
    velkor::scene::Tank* second = players[1].tank;
    auto* remote = new velkor::scene::RemoteControlledTank(glm::mat4(1.0f), velkor::physics->dynamicsWorld.get(),
                                                            "content/tank_chasis.obj", &players[2],
                                                            velkor::gameClock, {});
    velkor::sceneRoot->addChild(remote);
    world.sound().clear();

    // Three contacts that must stay silent: two player tanks touching at a low impulse of 5, then
    // a high impulse of 80 with the remote tank as second body and as first.
    contact(first->chassisBody.get(), second->chassisBody.get(), 5.0f);
    contact(first->chassisBody.get(), remote->chassisBody.get(), 80.0f);
    contact(remote->chassisBody.get(), second->chassisBody.get(), 80.0f);
    velkor::scene::playCrashSounds(1.0f / 60.0f);
    EXPECT_EQ(world.sound().count("content/crash.ogg"), 0);

    // The step's points of one pair sound once, at the loudest.
    contact(second->chassisBody.get(), first->chassisBody.get(), 20.0f);
    // The strongest contact is neither the first nor the last, and the bodies come in both orders.
    // Keeping the first, the last or the sum, or treating the orders as two pairs, would fail:
    // only the impulse of 50 gives the volume 0.5 expected below.
    contact(second->chassisBody.get(), first->chassisBody.get(), 50.0f);
    contact(first->chassisBody.get(), second->chassisBody.get(), 30.0f);
    // Contacts are only collected. The sound waits for `playCrashSounds`, which has to run after
    // the step's contacts are in.
    EXPECT_EQ(world.sound().count("content/crash.ogg"), 0);
    velkor::scene::playCrashSounds(1.0f / 60.0f);
    ASSERT_EQ(world.sound().count("content/crash.ogg"), 1);
    const auto* crash = world.sound().lastPlay("content/crash.ogg");
    ASSERT_NE(crash->sound, nullptr);
    EXPECT_FLOAT_EQ(crash->sound->volume, 0.5f);
    // Nothing changes the crash after its volume: the handle is released at once.
    EXPECT_TRUE(crash->sound->dropped);
}

// One tank drives into the other and keeps pressing for a second: a handful of crashes are
// heard, not one for every contact point of every sub-step.
TEST_F(ItemsAndContacts, ATankPressingAnotherForASecondCrashesAFewTimes) {
    velkor::scene::Tank& pusher = *players[0].tank;
    velkor::scene::Tank& pushed = *players[1].tank;
    const glm::vec3 front = glm::normalize(glm::vec3(pusher.worldMatrix[0]));
    // The other tank is set 8 units along the pusher's front, the first column of its world
    // matrix, and 1 unit up so that it does not start inside the ground.
    pushed.respawn(glm::translate(glm::mat4(1.0f), glm::vec3(pusher.worldMatrix[3]) + 8.0f * front +
                                                       glm::vec3(0.0f, 1.0f, 0.0f)));
    const auto frame = [] {
        velkor::updateFrame(1.0f / 60.0f);
        velkor::physics->step(1.0f / 60.0f);
    };
    // Half a second lets the tanks come to rest. The sounds are cleared after it, so nothing heard
    // while settling counts as a crash.
    for (int settle = 0; settle < 30; ++settle) {
        frame();
    }
    world.sound().clear();
    pusher.input.throttle = 1.0f;
    // Drives for three seconds at most and stops in the frame of the first crash, which is why
    // exactly one is expected after the loop.
    for (int drive = 0; drive < 180 && world.sound().count("content/crash.ogg") == 0; ++drive) {
        frame();
    }
    ASSERT_EQ(world.sound().count("content/crash.ogg"), 1);
    for (int press = 0; press < 60; ++press) {
        frame();
    }
    // The first crash is included, so the 60 pressing frames may add three at most.
    EXPECT_LE(world.sound().count("content/crash.ogg"), 4);
}

TEST_F(ItemsAndContacts, ARemoteTankTakesItemsAndTheTerrainTakesNothing) {
    Item* item = fieldItemOf(false);
    ASSERT_NE(item, nullptr);
    auto* remote = new velkor::scene::RemoteControlledTank(glm::mat4(1.0f), velkor::physics->dynamicsWorld.get(),
                                                            "content/tank_chasis.obj", &players[2],
                                                            velkor::gameClock, {});
    velkor::sceneRoot->addChild(remote);
    // A remote tank makes no crash sound but takes items like a player's tank, here with the item
    // as first body.
    contact(item->body.get(), remote->chassisBody.get());
    EXPECT_TRUE(item->taken);
    EXPECT_EQ(remote->kind, item->kind);

    // A body without a scene object is ignored.
    btCollisionObject bare;
    EXPECT_TRUE(contact(&bare, players[0].tank->chassisBody.get(), 90.0f));
    EXPECT_EQ(world.sound().count("content/crash.ogg"), 0);
}

TEST_F(ItemsAndContacts, ATankThatDrivesOntoAnItemTakesItThroughThePhysicsStep) {
    velkor::scene::Tank& tank = *players[0].tank;
    Item* item = fieldItemOf(false);
    ASSERT_NE(item, nullptr);
    tank.setKind(otherKind(item->kind));
    // Put the item just in front of the tank, where its sensor reaches the hull.
    const glm::vec3 front = glm::normalize(glm::vec3(tank.worldMatrix[0]));
    // Only the item's matrix is set. Its sensor body follows when the item is updated, so each
    // round below updates the frame before it steps the physics.
    item->localMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(tank.worldMatrix[3]) + 3.0f * front);
    // Allows two seconds, 60 frames of 1/30 s, and ends as soon as the item is taken.
    for (int frame = 0; frame < 60 && !item->taken; ++frame) {
        velkor::updateFrame(1.0f / 30.0f);
        velkor::physics->step(1.0f / 30.0f);
    }
    EXPECT_TRUE(item->taken);
    EXPECT_EQ(tank.kind, item->kind);
}

TEST_F(ItemsAndContacts, ItemsSpinAndCarryTheirSensorAlong) {
    // Any item will do here; a duck is preferred if the field has one.
    Item* item = fieldItemOf(true) != nullptr ? fieldItemOf(true) : fieldItemOf(false);
    const glm::vec3 spot(item->localMatrix[3]);
    const glm::vec3 facing(item->localMatrix[0]);
    item->update(0.016f);
    const glm::vec3 turned(item->localMatrix[0]);
    // The angle between the old and new first axis is the turn: 0.04 radians in 0.016 s, or 2.5
    // radians per second. Rounding can push the dot product just past 1, where `acos` gives NaN,
    // hence the clamp.
    EXPECT_NEAR(std::acos(std::clamp(glm::dot(facing, turned), -1.0f, 1.0f)), 0.04f, 1e-3f);
    const btVector3 sensor = item->body->getWorldTransform().getOrigin();
    EXPECT_NEAR(sensor.x(), spot.x, 1e-4f);
    EXPECT_NEAR(sensor.y(), spot.y, 1e-4f);
    EXPECT_NEAR(sensor.z(), spot.z, 1e-4f);
    // With this flag Bullet reports contacts with the sensor but lets tanks pass through it.
    EXPECT_TRUE(item->body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet calls this global hook for processed contact points. Installing it is what links the
    // physics step to the rule that the other tests call by hand.
    EXPECT_EQ(gContactProcessedCallback, &onContactProcessed);
}

}  // namespace
