// The keys that act now, passed to the installed host.
#include "platform/key_offer.h"

#include "platform/host.h"

namespace platform {

void OfferKeys(const KeyOffer& offer) { CurrentHost().KeysOffered(offer); }

}  // namespace platform
