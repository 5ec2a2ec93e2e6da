#pragma once
namespace velkor {

// The scripted demo: event script, remote-controlled cameras and tanks, the art installation.
void populateDemoScene();

}  // namespace velkor
