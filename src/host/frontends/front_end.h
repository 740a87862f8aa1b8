// A front end shows the virtual PC's monitor to a person and feeds its
// keyboard. It never touches the program, only the machine.
#pragma once

#include "pc/virtual_pc.h"

namespace linetrail::host {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Called at every control point (each key test's status check), on the
    // program's thread. Reads pending input and types it into `pc`, and
    // shows the monitor when `frame_due`. To power the machine off (window
    // closed, signal) it calls pc.power_off(code), which does not return.
    virtual void service(pc::VirtualPc& pc, bool frame_due) = 0;
    // Called once after the run ended, however it ended, before the process
    // exits: give the terminal or the window back.
    virtual void close() {}
};

}  // namespace linetrail::host
