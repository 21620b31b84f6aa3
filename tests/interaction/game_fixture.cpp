/*
 * Records the messages an item sends to the scene manager, each with a snapshot of the item at
 * that moment, so tests can check the order of steps inside one operation and not just its result.
 * The handlers are bound by name and all go through note(), which appends an entry; messages()
 * flattens the entries into "message argument" strings. The selected item is kept after its
 * release, and the enter handler can lock it.
 */
#include "interaction/game_fixture.hpp"

#include "platform/core/bind.hpp"
#include "platform/tween/tween.hpp"

namespace kitchen::test {

void MessageLog::Bind(pf::TypeBuilder<MessageLog>& b) {
  b.field("lockOnEnter", &MessageLog::lockOnEnter);
  b.method("SetSelectedItem", &MessageLog::SetSelectedItem);
  b.method("ItemReleased", &MessageLog::ItemReleased);
  b.method("ItemOnTriggerEnter", &MessageLog::ItemOnTriggerEnter);
  b.method("ItemOnTriggerExit", &MessageLog::ItemOnTriggerExit);
}

void MessageLog::note(const std::string& message, Item* item, const std::string& argument) {
  Entry e;
  e.message = message;
  e.argument = argument;
  if (item) {
    GameObject* o = item->gameObject();
    e.parent = o->parent();
    e.scale = o->localScale();
    e.euler = o->localEuler();
    // A removed body may still be found on the object, so its destroyed flag is checked as well.
    e.hasBody = o->getComponent<pf::Rigidbody2D>() && !o->getComponent<pf::Rigidbody2D>()->destroyed();
    if (GameObject* s = o->childByName("Shadow")) e.shadowActive = s->activeSelf();
    e.tweening = pf::tween::isTweening(o);
    e.animatePending = item->isInvoking("Animate");
  }
  entries.push_back(e);
}

void MessageLog::SetSelectedItem(Item* item) {
  selected = item;
  note("SetSelectedItem", item, item ? item->gameObject()->name() : "null");
}

void MessageLog::ItemReleased(Item* item) { note("ItemReleased", item, item ? item->gameObject()->name() : "null"); }

void MessageLog::ItemOnTriggerEnter(GameObject* other) {
  // The message is noted before the item is locked, so the entry precedes whatever the lock
  // causes.
  note("ItemOnTriggerEnter", nullptr, other ? other->name() : "null");
  if (lockOnEnter)
    if (Item* item = selected.get()) item->EnableDrag(false);
}

void MessageLog::ItemOnTriggerExit(GameObject* other) {
  note("ItemOnTriggerExit", nullptr, other ? other->name() : "null");
}

std::vector<std::string> MessageLog::messages() const {
  std::vector<std::string> out;
  for (auto& e : entries) out.push_back(e.message + " " + e.argument);
  return out;
}

void GameTest::registerTestTypes() { pf::registerType<MessageLog>("MessageLog"); }

}  // namespace kitchen::test
