// A front end shows the virtual PC's monitor to a person and feeds its
// keyboard. It never touches the program, only the machine. The run owns
// the stop signals and asks the front end only how a stopped run ends.
#pragma once

#include <optional>
#include <string>

#include "host/signals/stop_signals.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Called between the run's batches of steps, at least once a frame.
    // Reads pending input and types it into `pc`, and shows the monitor when
    // `frame_due`. When the person or the display has ended the run here (the
    // window closed, the server gone), the status the run ends with.
    virtual std::optional<int> service(pc::VirtualPc& pc, bool frame_due) = 0;
    // How many times the person asked to start or stop a recording
    // (Shift+F12) since the last call; the run keeps the recording.
    virtual int take_record_requests() { return 0; }
    // Shows one short line where the front end tells such things (the
    // window's title, the terminal's status line): that a recording started,
    // where it went.
    virtual void tell(const std::string& line) { (void)line; }
    // Whether a recording Shift+F12 started goes on, for the front end to
    // keep saying so once the line told has gone.
    virtual void show_recording(bool recording) { (void)recording; }
    // Called once after the run ended, however it ended, before the process
    // exits: give the terminal or the window back.
    virtual void close() {}
    // The status a run shown here ends with when a stop signal (SIGTERM,
    // SIGINT, SIGHUP) powers it off: by default as a signal ends any process.
    virtual int status_after_stop_signal(int signal_number) const {
        return StopSignals::exit_status_for(signal_number);
    }
};

}  // namespace linetrail::host
