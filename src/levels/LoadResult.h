#pragma once

namespace Cobaltine::Tintwork {

// The outcome of one poll of a LevelFileLoader.
enum class LoadResult { InProgress = 0, Error = 1, Complete = 2 };

} // namespace Cobaltine::Tintwork
