#pragma once
// Where internal failure messages send the user.

namespace kelvor {

// The support-site text that ends every "Failure (n)! ... Contact " message.
inline constexpr const char* kSupportsite = "the Kelvor developers";

}  // namespace kelvor
