#pragma once
// Where internal failure messages send the user: one text for every program
// of the suite.

namespace kelvor {

// The support-site text that ends every "Failure (n)! ... Contact " message,
// and the address the graph programs' bug and data messages name.
inline constexpr const char* kSupportsite = "the Kelvor developers";

}  // namespace kelvor
