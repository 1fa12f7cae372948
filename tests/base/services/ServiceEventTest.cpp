/*
 * Checks a service event that its owner alone may raise, with small listener structs writing what
 * they hear into a journal. The tests cover the order of calls, removal by equality, changes to
 * the handlers during a raise, and subscribing from several threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/services/ServiceEvent.h"

namespace {

// Declared ahead because the event type names its owner, while the owner holds an event of that
// type as a member.
class Service;
using Event = Tovik::Base::ServiceEvent<Service, int>;

/// The owner, the one class that may raise the event.
class Service {
 public:
  Event changed;
  void Raise(int value) { changed.Raise(value); }
};

struct Ear {
  std::string name;
  std::vector<std::string>* journal;
  void Hear(int value) { journal->push_back(name + ":" + std::to_string(value)); }
};

TEST(ServiceEvents, HandlersRunInSubscriptionOrderAndUnsubscribeTakesOffTheLatestEqualOne) {
  Service service;
  std::vector<std::string> journal;
  Ear a{"a", &journal};
  Ear b{"b", &journal};
  service.changed.Subscribe({&a, &Ear::Hear});
  service.changed.Subscribe({&b, &Ear::Hear});
  service.changed.Subscribe({&a, &Ear::Hear});

  // The handlers are a, b, a. Taking off the last a leaves a, b, so a is heard first; taking off
  // the first would have left b, a.
  service.changed.Unsubscribe({&a, &Ear::Hear});
  service.Raise(1);
  service.changed.Unsubscribe({&a, &Ear::Hear});
  service.changed.Unsubscribe({&a, &Ear::Hear});  // none left: nothing happens
  service.Raise(2);

  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

/// Takes a handler off while the event is being raised.
struct Remover {
  Event* event;
  Ear* victim;
  void Hear(int) { event->Unsubscribe({victim, &Ear::Hear}); }
};

TEST(ServiceEvents, ARaiseCallsTheHandlersSubscribedWhenItBegan) {
  Service service;
  std::vector<std::string> journal;
  Ear victim{"victim", &journal};
  Remover remover{&service.changed, &victim};
  service.changed.Subscribe({&remover, &Remover::Hear});
  service.changed.Subscribe({&victim, &Ear::Hear});

  // The remover runs first and takes the victim off, yet the victim still hears 1, as it was
  // subscribed when the raise began. By the second raise it is gone.
  service.Raise(1);
  service.Raise(2);

  EXPECT_EQ(journal, (std::vector<std::string>{"victim:1"}));
}

TEST(ServiceEvents, SubscribingFromSeveralThreadsAtOnceLosesNoHandler) {
  Service service;
  std::vector<std::string> journal;
  // The vector has its full size from the start, so the elements never move while handlers and
  // threads refer to them.
  std::vector<Ear> ears(8, Ear{"ear", &journal});
  std::vector<std::thread> threads;
  for (Ear& ear : ears) {
    threads.emplace_back([&service, &ear] {
      for (int i = 0; i < 200; ++i) service.changed.Subscribe({&ear, &Ear::Hear});
      for (int i = 0; i < 100; ++i) service.changed.Unsubscribe({&ear, &Ear::Hear});
    });
  }
  for (std::thread& t : threads) t.join();

  // Each of the 8 threads adds its own ear 200 times and removes it 100 times, leaving 800
  // handlers.
  EXPECT_EQ(service.changed.HandlerCount(), 8u * 100u);
}

}  // namespace
