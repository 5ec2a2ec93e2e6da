/*
 * Checks the scene tree's visiting order, matrix composition, child ownership and the root's
 * handling of cameras. Probe nodes write a line into a log owned by the test and then call the
 * base class, so the log shows the order in which the tree reached them. The SceneTree tests use
 * no GL context and pass null programs and cameras; the RootCameraUniforms tests take a context
 * from their fixture and read uniforms back from a linked program. A log has to outlive its
 * probes, because their destructors write into it too.
 */
#include "render/shader_program.h"
#include "scene/camera.h"
#include "scene/scene_object.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using velkor::ShaderProgram;
using velkor::scene::Camera;
using velkor::scene::RootObject;
using velkor::scene::SceneObject;

namespace {

// A node that writes its name into a shared log for every visit and for its deletion.
class Probe : public SceneObject {
public:
    Probe(std::string label, std::vector<std::string>& log, glm::mat4 local = glm::mat4(1.0f))
        : SceneObject(local), label_(std::move(label)), log_(log) {}
    // This body runs before the base class part, with the children it owns, is destroyed. A
    // parent's entry therefore comes before its children's: deleting a writes "~a" and then "~b".
    ~Probe() override { log_.push_back("~" + label_); }
    void update(float dt) override {
        // The entry is written before the base call, which goes on to the children, so a parent is
        // logged ahead of everything below it. The other overrides keep the same order.
        log_.push_back("update " + label_);
        SceneObject::update(dt);
    }
    void drawDepth(ShaderProgram* program) override {
        log_.push_back("depth " + label_);
        SceneObject::drawDepth(program);
    }
    void draw(ShaderProgram* program, Camera* camera) override {
        log_.push_back("draw " + label_);
        SceneObject::draw(program, camera);
    }
    void applyTextureFilters() override {
        log_.push_back("filters " + label_);
        SceneObject::applyTextureFilters();
    }

private:
    std::string label_;
    std::vector<std::string>& log_;
};

// a (b (d), c)
struct ProbeTree {
    explicit ProbeTree(std::vector<std::string>& entries) : log(entries) {
        a = new Probe("a", entries);
        b = new Probe("b", entries);
        c = new Probe("c", entries);
        d = new Probe("d", entries);
        // The tree takes over each node it is given, so nothing here is deleted by hand.
        root.addChild(a);
        a->addChild(b);
        a->addChild(c);
        b->addChild(d);
    }
    std::vector<std::string>& log;
    // Held by value, so the end of a ProbeTree deletes all the nodes still hooked in. It is a
    // plain SceneObject and leaves no entries of its own in the log.
    SceneObject root{glm::mat4(1.0f)};
    // These four only observe. Each dangles once its node has been deleted, so a test may use them
    // only while the tree or a unique_ptr still holds the node.
    Probe* a;
    Probe* b;
    Probe* c;
    Probe* d;
};

TEST(SceneTree, EveryTraversalIsPreOrderInListOrder) {
    std::vector<std::string> log;
    ProbeTree tree(log);
    tree.root.update(0.1f);
    tree.root.drawDepth(nullptr);
    tree.root.draw(nullptr, nullptr);
    tree.root.applyTextureFilters();
    // d comes before c in every group, because the whole subtree of b is finished before the next
    // child of a is visited.
    const std::vector<std::string> expected{
        "update a",  "update b",  "update d",  "update c",  "depth a",   "depth b",   "depth d",   "depth c",
        "draw a",    "draw b",    "draw d",    "draw c",    "filters a", "filters b", "filters d", "filters c"};
    EXPECT_EQ(tree.log, expected);
}

TEST(SceneTree, WorldMatricesComposeParentOnTheLeft) {
    const glm::mat4 rootLocal = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
    // Rotation and scale do not commute with the translations around them, so a product in the
    // wrong order gives another matrix. The child's offset (0, 0, 3) is scaled to 6, turned by 0.7
    // about y and moved by 10, which puts it near (13.87, 0, 4.59).
    const glm::mat4 parentLocal = glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0)), glm::vec3(2.0f));
    const glm::mat4 childLocal = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 3));
    SceneObject root(rootLocal);
    auto* parent = new SceneObject(parentLocal);
    auto* child = new SceneObject(childLocal);
    root.addChild(parent);
    parent->addChild(child);
    // Until the next update a new child keeps its construction-time matrix.
    EXPECT_EQ(child->worldMatrix, childLocal);
    root.update(0.0f);
    EXPECT_EQ(root.worldMatrix, rootLocal);
    // C++ groups this as (root * parent) * child, the same steps as composing from the root down,
    // so an exact comparison of floats can hold. The position below is worked out by another route
    // and gets a tolerance.
    EXPECT_EQ(child->worldMatrix, rootLocal * parentLocal * childLocal);
    EXPECT_NEAR(glm::distance(child->worldPosition(), glm::vec3(rootLocal * parentLocal * glm::vec4(0, 0, 3, 1))),
                0.0f, 1e-5f);
}

TEST(SceneTree, DeletingANodeDeletesItsSubtreeOnce) {
    std::vector<std::string> log;
    std::vector<std::string> kept;
    {
        ProbeTree tree(log);
        // A node moved out before the end is the caller's again and is not deleted with the tree.
        std::unique_ptr<SceneObject> moved = tree.a->removeChild(tree.c);
        // Clearing before and after the reset leaves in kept only what deleting c writes. The
        // closing brace then deletes the rest of the tree, and those entries alone end up in log.
        log.clear();
        moved.reset();
        kept = log;
        log.clear();
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"~c"}));
    EXPECT_EQ(log, (std::vector<std::string>{"~a", "~b", "~d"}));
}

TEST(SceneTree, RemoveChildUnhooksWithoutDeletingAndKeepsTheOthersInOrder) {
    std::vector<std::string> log;
    ProbeTree tree(log);
    std::unique_ptr<SceneObject> unhooked = tree.a->removeChild(tree.b);
    EXPECT_EQ(unhooked.get(), tree.b);
    EXPECT_EQ(tree.b->parent, nullptr);
    // An assertion rather than an expectation, since the next line reads the first element.
    ASSERT_EQ(tree.a->children.size(), 1u);
    EXPECT_EQ(tree.a->children[0].get(), tree.c);
    // The barrel move of an exploding tank: hung below another node.
    tree.c->addChild(std::move(unhooked));
    EXPECT_EQ(tree.b->parent, tree.c);
    // A node that is not a child changes nothing and comes back empty.
    EXPECT_EQ(tree.a->removeChild(tree.d), nullptr);
    EXPECT_EQ(tree.d->parent, tree.b);
    tree.log.clear();
    tree.root.update(0.0f);
    // b now follows c as its child and has brought its own child d along.
    EXPECT_EQ(tree.log, (std::vector<std::string>{"update a", "update c", "update b", "update d"}));
}

TEST(SceneTree, AChildLeavingDuringAVisitEndsTheVisitSafely) {
    std::vector<std::string> log;
    SceneObject root(glm::mat4(1.0f));
    // The first child hands its sibling back to its caller while the root visits them.
    class Leaver : public SceneObject {
    public:
        Leaver(SceneObject*& out) : SceneObject(glm::mat4(1.0f)), out_(out) {}
        void update(float) override {
            // The Leaver is added first and the probe second, so the last child is the sibling the
            // root has yet to visit.
            SceneObject* sibling = parent->children.back().get();
            // release() gives up ownership, so the test must take the bare pointer over; it does
            // so with owned below.
            out_ = parent->removeChild(sibling).release();
        }
        SceneObject*& out_;
    };
    SceneObject* removed = nullptr;
    root.addChild(new Leaver(removed));
    root.addChild(new Probe("sibling", log));
    root.update(0.0f);
    ASSERT_NE(removed, nullptr);
    // Declared after log, so it is destroyed first and the probe's last entry still has a log to
    // go into. The check below runs before that and sees only whether the sibling was updated.
    std::unique_ptr<SceneObject> owned(removed);
    EXPECT_TRUE(log.empty());
}

class RootCameraUniforms : public ::testing::Test {
protected:
    glm::vec3 cameraPositionUniform() const {
        // Starts at a value none of the tests expect, so a read that wrote nothing cannot pass for
        // the zero of an unset uniform.
        glm::vec3 value(-1.0f);
        glGetUniformfv(program.id(), program.uniform("cameraPosition"), glm::value_ptr(value));
        return value;
    }

    // Must stay ahead of the programs: members are built in this order and destroyed in reverse,
    // and the programs need a context at both ends.
    velkor::test::GlContext context;
    ShaderProgram program{"shaders/fragment.frag", "shaders/vertex.vert"};
    ShaderProgram otherProgram{"shaders/fragment.frag", "shaders/vertex.vert"};
};

TEST_F(RootCameraUniforms, OnlyTheActiveCameraFeedsOnlyItsPrograms) {
    std::vector<std::string> log;
    RootObject root({});
    // Both cameras list only program. That leaves otherProgram as the one no camera feeds.
    auto* camera = new velkor::test::FixedCamera(glm::vec3(1, 2, 3), glm::vec3(0.0f), glm::mat4(1.0f), {&program});
    auto* other = new velkor::test::FixedCamera(glm::vec3(7, 8, 9), glm::vec3(0.0f), glm::mat4(1.0f), {&program});
    root.addChild(camera);
    root.addChild(other);
    root.addChild(new Probe("child", log));
    root.update(0.0f);
    log.clear();
    program.use();

    root.activeCamera = camera;
    // The camera passed in is not the active one, so the uniform keeps the zero that GL gives it
    // at linking.
    root.draw(&program, other);
    EXPECT_EQ(cameraPositionUniform(), glm::vec3(0.0f));
    // Now the camera is the active one but the program is not in its list. The check still reads
    // program, which must not have been written either.
    root.draw(&otherProgram, camera);
    EXPECT_EQ(cameraPositionUniform(), glm::vec3(0.0f));
    root.draw(&program, camera);
    EXPECT_EQ(cameraPositionUniform(), glm::vec3(1, 2, 3));
    glm::mat4 viewProjection(0.0f);
    glGetUniformfv(program.id(), program.uniform("view_proj"), glm::value_ptr(viewProjection));
    EXPECT_EQ(viewProjection, camera->getViewProjection());
    // Every draw reached the children, whatever the camera test said.
    EXPECT_EQ(log, (std::vector<std::string>{"draw child", "draw child", "draw child"}));
}

TEST_F(RootCameraUniforms, ChildrenMarkedDrawnLastFollowTheOthersInDrawingOnly) {
    std::vector<std::string> log;
    RootObject root({});
    auto* ground = new Probe("ground", log);
    ground->drawnLast = true;
    // Added first, so that moving it to the end of the drawing order shows in the log.
    root.addChild(ground);
    root.addChild(new Probe("tank", log));
    auto* sign = new Probe("sign", log);
    sign->addChild(new Probe("post", log));
    root.addChild(sign);
    program.use();

    root.draw(&program, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"draw tank", "draw sign", "draw post", "draw ground"}));
    log.clear();
    // Shadow passes keep the tree's order.
    root.drawDepth(&program);
    EXPECT_EQ(log, (std::vector<std::string>{"depth ground", "depth tank", "depth sign", "depth post"}));
}

}  // namespace
