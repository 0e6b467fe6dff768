#include "engine/platform/publisher_sdk.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<PublisherSdk*> live;  // in order of construction; the newest is current
}

PublisherSdk::PublisherSdk() { live.push_back(this); }

PublisherSdk::~PublisherSdk() { std::erase(live, this); }

PublisherSdk* PublisherSdk::Current() { return live.empty() ? nullptr : live.back(); }

}  // namespace engine
