/*
 * Loads scenes and templates from JSON and checks the objects built from them, or the exact log
 * line when something is refused. Scene text goes straight to the loader, while templates are
 * files in a temporary folder added as a resource root, so they must be written before a scene or
 * call places them. Resources are cached, which is why writing a file also clears the cache.
 * Recorder components note in the journal when they wake, which shows whether a refused file had
 * any effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/runtime.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/services/resources.hpp"
#include "support/engine_fixture.hpp"
#include "support/recorder.hpp"

namespace pf::test {
namespace {

namespace fs = std::filesystem;

class SceneFiles : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerTestTypes();
    journal().clear();
    // The process id and test name keep tests that run side by side out of each other's folders.
    root = fs::temp_directory_path() / ("scenes-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Opening an output file does not create folders, so this has to come before the first write.
    fs::create_directories(root / "Prefabs");
    // Both recorders give the same path to the icon, "Button/Icon", although one sits on Button
    // itself: paths in a template start below its root, not at the component's object.
    write("Prefabs/Bar.json", R"({"name": "Bar", "children": [
        {"name": "Button", "components": [{"type": "Recorder", "label": "button", "other": "Button/Icon"}],
         "children": [{"name": "Icon"}]},
        {"name": "Hidden", "active": false}],
      "components": [{"type": "Recorder", "label": "bar", "other": "Button/Icon"}]})");
    Resources::addRoot(root.string(), true);
  }
  void TearDown() override {
    // The engine goes first, so the files are still there for as long as it lives.
    EngineTest::TearDown();
    fs::remove_all(root);
  }
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(root / rel) << text;
    // Without this, a template read earlier under the same path could still be served with its old
    // content.
    Resources::clearCache();
  }
  // Loading must fail, leave the scene as it was, and log exactly this.
  void expectRefused(const std::string& json, const std::string& message) {
    const std::string before = engine->scenes().activeName();
    // Emptied first, so any entry found afterwards must come from the refused file.
    journal().clear();
    // The name becomes "Scenes/Broken.json" in the messages, though the text is passed in directly
    // and not read from such a file.
    EXPECT_FALSE(engine->scenes().loadFromText("Broken", json));
    EXPECT_EQ(lastLog(), message);
    EXPECT_EQ(engine->scenes().activeName(), before);
    EXPECT_TRUE(journal().empty()) << "a component of a refused file woke";
  }
  fs::path root;
};

TEST_F(SceneFiles, FieldsTransformsAndReferences) {
  loadScene(R"({"objects": [
    {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
      {"name": "Panel", "tag": "Menu", "rect": {"pos": [10, -20], "size": [200, 100]}, "rotation": 30,
       "components": [{"type": "Recorder", "label": "p", "number": 3, "amount": 1.5, "other": "Canvas/Panel/Leaf"}],
       "children": [{"name": "Leaf"}]}]}]})");
  GameObject* panel = engine->find("Panel");
  ASSERT_NE(panel, nullptr);
  auto* r = panel->getComponent<Recorder>();
  EXPECT_EQ(r->number, 3);
  EXPECT_FLOAT_EQ(r->amount, 1.5f);
  // In a scene the path starts at a root object, hence "Canvas/Panel/Leaf", unlike the paths
  // inside a template.
  EXPECT_EQ(r->other.get(), panel->childByName("Leaf"));
  EXPECT_EQ(panel->tag(), "Menu");
  EXPECT_EQ(panel->anchoredPosition(), (Vec2{10, -20}));
  EXPECT_EQ(panel->localPosition(), (Vec3{10, -20, 0}));  // centred anchors
  EXPECT_NEAR(panel->position().x, 0.1f, 1e-6f);            // 100 canvas units to a world unit
  EXPECT_FLOAT_EQ(panel->localEuler().z, 30);
  EXPECT_EQ(engine->findWithTag("Menu"), panel);
}

TEST_F(SceneFiles, TemplatePlacedWithOverridesAndItsOwnReferences) {
  // Override keys are paths below the template's root. A component entry of a type the object
  // already has changes just the fields it lists, so number becomes 9 while label and the
  // reference stay.
  loadScene(R"({"objects": [
    {"template": "Prefabs/Bar", "name": "Nav", "position": [1, 2, 0],
     "overrides": {"Hidden": {"active": true}, "Button": {"components": [{"type": "Recorder", "number": 9}]}}},
    {"name": "Target"}]})");
  GameObject* nav = engine->find("Nav");
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_TRUE(nav->find("Hidden")->activeSelf());
  auto* button = nav->find("Button")->getComponent<Recorder>();
  EXPECT_EQ(button->number, 9);           // patched
  EXPECT_EQ(button->label, "button");     // kept from the template
  EXPECT_EQ(button->other.get(), nav->find("Button/Icon"));
  // Both references lead into the placed copy, even though the root has been renamed from Bar to
  // Nav.
  EXPECT_EQ(nav->getComponent<Recorder>()->other.get(), nav->find("Button/Icon"));
  EXPECT_EQ(nav->find("Button")->getComponents<Recorder>().size(), 1u);  // patched, not added
}

TEST_F(SceneFiles, OverriddenReferencesReplaceTheTemplatesOwn) {
  // The list names A twice and has three entries, so merging with the override instead of
  // replacing would show in the size: 1 is expected, not 4.
  write("Prefabs/Refs.json", R"({"name": "Refs", "children": [{"name": "A"}, {"name": "B"}],
      "components": [{"type": "Recorder", "other": "A", "others": ["A", "B", "A"]}]})");
  loadScene(R"({"objects": [
    {"template": "Prefabs/Refs", "name": "One", "overrides": {"": {"components": [{"type": "Recorder", "other": null, "others": ["Two"]}]}}},
    {"name": "Two"}]})");
  auto* r = engine->find("One")->getComponent<Recorder>();
  EXPECT_FALSE(r->other);  // null wins over the template's reference
  ASSERT_EQ(r->others.size(), 1u);
  // The template's own paths look inside the template, but an override's path is looked up in the
  // scene. Two stands after One in the file, so references are resolved once all objects exist.
  EXPECT_EQ(r->others[0].get(), engine->find("Two"));
}

TEST_F(SceneFiles, InstantiateWakesTheCopyAndSharesTheTemplate) {
  loadScene(R"({"objects": [{"name": "Holder"}]})");
  GameObject* a = instantiate("Prefabs/Bar", engine->find("Holder"));
  GameObject* b = instantiate("Prefabs/Bar");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent(), engine->find("Holder"));
  // Both calls return the same pointer, so the copies come from one loaded template.
  EXPECT_EQ(Resources::prefab("Prefabs/Bar"), Resources::prefab("Prefabs/Bar"));  // loaded once
  // One wake for each of the two copies; the template held in the cache does not wake itself.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "bar:awake"), 2);
  // The reference points to the icon in its own copy, not to one in the template or in b.
  EXPECT_EQ(a->getComponent<Recorder>()->other.get(), a->find("Button/Icon"));
}

TEST_F(SceneFiles, BrokenFilesAreRefusedWholeNamingFileObjectAndField) {
  // Gives the scene that must stay active after each refusal below.
  loadScene(R"({"objects": [{"name": "Before"}]})", "Good");
  expectRefused(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "number": "three"}]}]})",
                "Scenes/Broken.json: object 'A': field 'Recorder.number': expected a whole number");
  // The object is named by its full path from the root, A/B, so an error deep in a file can be
  // found.
  expectRefused(R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "colour": 1}]}]}]})",
                "Scenes/Broken.json: object 'A/B': field 'Recorder.colour': unknown field");
  expectRefused(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "Scenes/Broken.json: object 'A': unknown component type Nope");
  // Nothing is wrong with the field's type here; the refusal comes from looking the path up among
  // the file's objects.
  expectRefused(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "A/Missing"}]}]})",
                "Scenes/Broken.json: object 'A': field 'Recorder.other': no object at path 'A/Missing'");
  expectRefused(R"({"objects": [{"name": "A", "position": [1, "x"]}]})",
                "Scenes/Broken.json: object 'A': field 'position': expected [x, y, z]");
  expectRefused(R"({"objects": [{"name": "A", "colour": 1}]})", "Scenes/Broken.json: object 'A': field 'colour': unknown key");
  // The placement gives no name of its own, so the message uses the template's name, Bar.
  expectRefused(R"({"objects": [{"template": "Prefabs/Bar", "overrides": {"Nope": {"active": false}}}]})",
                "Scenes/Broken.json: object 'Bar/Nope': the template has no child at this path");
}

TEST_F(SceneFiles, TemplatesThatPlaceThemselvesAndDeepNestingAreRefused) {
  // The shortest loop: a template that places itself directly. Ping and Pong below form one over
  // two files, which looking at a single file would not reveal.
  write("Prefabs/Self.json", R"({"name": "Self", "children": [{"template": "Prefabs/Self", "name": "Again"}]})");
  // The recorder is there to betray a partly built Ping: if it woke before the loop was noticed,
  // the journal would not be empty.
  write("Prefabs/Ping.json", R"({"name": "Ping", "components": [{"type": "Recorder", "label": "ping"}],
                                 "children": [{"template": "Prefabs/Pong", "name": "Pong"}]})");
  write("Prefabs/Pong.json", R"({"name": "Pong", "children": [{"template": "Prefabs/Ping", "name": "Ping"}]})");
  loadScene(R"({"objects": [{"name": "Before"}]})", "Good");
  expectRefused(R"({"objects": [{"template": "Prefabs/Self"}]})",
                "Prefabs/Self.json: object 'Self/Again': field 'template': the template places itself "
                "(Prefabs/Self.json > Prefabs/Self.json)");
  // The message names the file holding the placement that closes the loop, Pong, and its object
  // path starts at that file's root, not at Holder. The chain in brackets lists the templates in
  // the order they were entered.
  expectRefused(R"({"objects": [{"name": "Holder", "children": [{"template": "Prefabs/Ping"}]}]})",
                "Prefabs/Pong.json: object 'Pong/Ping': field 'template': the template places itself "
                "(Prefabs/Ping.json > Prefabs/Pong.json > Prefabs/Ping.json)");

  // Nested children: refused past the limit, however deep the file goes.
  auto nested = [](int levels) {
    // Wraps a leaf in the given number of objects, so the leaf itself adds one: nested(255) is 256
    // objects deep and allowed, nested(256) is 257 and refused.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
      open += R"({"name": "N", "children": [)";
      close += "]}";
    }
    return R"({"objects": [)" + open + R"({"name": "Leaf", "components": [{"type": "Recorder", "label": "leaf"}]})" +
           close + "]}";
  };
  journal().clear();
  // The JSON is 517 brackets deep: 2 outside, 2 for each of 256 levels and 3 in the leaf. That is
  // below the reader's limit of 1024, so it is the limit on objects that refuses it.
  EXPECT_FALSE(engine->scenes().loadFromText("Deep", nested(256)));
  // The full message would hold hundreds of names, so its start and end are checked separately.
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(lastLog().rfind("Scenes/Deep.json: object 'N/N/N/", 0), 0u) << lastLog().substr(0, 80);
  EXPECT_NE(lastLog().find("': objects nested more than 256 deep"), std::string::npos);
  // Deeper still, the file is refused as it is read, before anything copies it.
  expectRefused(nested(50000), "Scenes/Broken.json: nested more than 1024 levels deep");
  // The depth sits in plain data rather than in child objects, so the limit on objects does not
  // apply and the reader's own limit has to stop it.
  write("Prefabs/Deep.json", R"({"name": "Deep", "comment": )" + std::string(50000, '[') + std::string(50000, ']') + "}");
  // A template that cannot be read counts as absent for the scene placing it, so the last line
  // reports no template.
  expectRefused(R"({"objects": [{"template": "Prefabs/Deep"}]})",
                "Scenes/Broken.json: object 'Object': field 'template': no template at Prefabs/Deep");
  // The same depth inside an override belongs to the scene's text, so here the scene file itself
  // is refused.
  expectRefused(R"({"objects": [{"template": "Prefabs/Bar", "overrides": {"Hidden": {"comment": )" +
                    std::string(50000, '[') + std::string(50000, ']') + "}}}]}",
                "Scenes/Broken.json: nested more than 1024 levels deep");
  loadScene(nested(255), "Deepest");  // as deep as allowed
  EXPECT_NE(engine->find("Leaf"), nullptr);

  // Placed at run time: nothing is made, one line says why.
  journal().clear();
  // Empties the log lines too, so the count of 1 below covers this call alone.
  Events::clear();
  // Placing a template from code meets the same loop check as loading a scene, and the caller gets
  // null.
  EXPECT_EQ(instantiate("Prefabs/Ping"), nullptr);
  EXPECT_EQ(Log::lines().size(), 1u);
  EXPECT_EQ(lastLog(), "Prefabs/Pong.json: object 'Pong/Ping': field 'template': the template places itself "
                       "(Prefabs/Ping.json > Prefabs/Pong.json > Prefabs/Ping.json)");
  EXPECT_TRUE(journal().empty());
}

TEST_F(SceneFiles, AMissingOrDamagedSoundIsSilenceWithOneLine) {
  // Makes AudioSource known, so that the scene can name it as a component type.
  registerPlatformTypes();
  fs::create_directories(root / "Sounds");
  write("Sounds/damaged.wav", "RIFF....WAVEjunk");
  // One sound has no file at all, the other has a file whose content is not a usable wave; both
  // must end the same way.
  for (const char* sound : {"Sounds/none-such", "Sounds/damaged"}) {
    SCOPED_TRACE(sound);
    Events::clear();
    const std::string scene = std::string(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": ")") +
                              sound + R"("}]}]})";
    // Loaded twice to show that the failure is remembered and not reported again.
    for (int i = 0; i < 2; ++i) loadScene(scene);
    EXPECT_EQ(Log::lines().size(), 1u);  // once, not at every load
    // The scene loads regardless: the speaker exists and merely has no clip.
    EXPECT_EQ(engine->find("Speaker")->getComponent<AudioSource>()->getClip(), nullptr);
  }
}

TEST_F(SceneFiles, InvalidJsonNamesTheFile) {
  // The text stops inside the open array, as a file cut short would.
  EXPECT_FALSE(engine->scenes().loadFromText("Bad", R"({"objects": [ )"));
  // Only the beginning is fixed; the details after it are left open and printed if the check
  // fails.
  EXPECT_EQ(lastLog().rfind("Scenes/Bad.json: not valid JSON", 0), 0u) << lastLog();
}

TEST_F(SceneFiles, ResourcePathsStayInsideTheAssets) {
  // An absolute path, a climb out at the start, one hidden in the middle and a backslash.
  // "Sounds/../../x" goes down one folder and up two, so it ends above the root.
  for (const char* bad : {"/etc/passwd", "../secret", "Sounds/../../x", "a\\b"}) {
    EXPECT_FALSE(Resources::safePath(bad)) << bad;
    Events::clear();
    // A refused path acts like a missing resource for the caller, null with one line, but the line
    // says it was refused.
    EXPECT_EQ(Resources::sprite(bad), nullptr);
    EXPECT_EQ(Log::lines().size(), 1u) << bad;
    EXPECT_EQ(Log::lines()[0].rfind("Refused resource path", 0), 0u) << bad;
  }
  Events::clear();
  // A well-formed path with no file behind it passes the path check and gets the other message, so
  // the two causes can be told apart in the log.
  EXPECT_EQ(Resources::clip("Sounds/none-such"), nullptr);
  EXPECT_EQ(Log::lines(), (std::vector<std::string>{"Missing sound: Sounds/none-such"}));
}

}  // namespace
}  // namespace pf::test
