/*
 * Completes requests synchronously by running the callback inside the call itself.
 */
#include "base/services/TovikAdsDummy.h"

namespace Tovik::Base {

void TovikAdsDummy::ShowInterstitial(int /*level*/, std::string_view /*placement*/, Callback doneCallback) {
  // Calling an empty std::function throws std::bad_function_call, hence the test.
  if (doneCallback) doneCallback();
}

void TovikAdsDummy::ShowRewardVideo(std::string_view /*placement*/, Callback successCallback,
                                    Callback /*failCallback*/) {
  if (successCallback) successCallback();
}

}  // namespace Tovik::Base
