// Whether a watched name is a store or a switch.
#pragma once

enum class WatchKind { Store, Switch };
