#pragma once
// What the user looks at: the stories and the current one, the windows and the front one, the zoom
// box, and the group suspension switch.
#include <cstdint>
#include <string>
#include <vector>

#include "host/api/HostOperations.h"

namespace HostCore::Views {

struct Story {
  int16_t index = 0;
  double level = 0.0;
  std::string name;   // UTF-8
};

const std::vector<Story>& Stories();
// Replaces the stories (none: one story 0 at level 0).
void SetStories(std::vector<Story> stories);
int16_t CurrentStory();
bool SetCurrentStory(int16_t index);
// The level of a story; false when no story has that index.
bool StoryLevel(int16_t index, double& level);

// The front window: kind (APIWind) and, for section, elevation and add-on windows, its identity.
const API_WindowInfo& FrontWindow();
void SetFrontWindow(const API_WindowInfo& window);

// The zoom box of the front window; false when it has none.
bool ZoomBox(API_Box& box);
// Sets (null: takes away) the zoom box of the front window.
void SetZoomBox(const API_Box* box);

bool GroupsSuspended();
void SetGroupsSuspended(bool suspended);

}  // namespace HostCore::Views
