#pragma once
// The splash screen shown while the program starts.

#include <QSplashScreen>

#include <memory>

namespace mrx::app {

[[nodiscard]] std::unique_ptr<QSplashScreen> makeSplash();

}  // namespace mrx::app
