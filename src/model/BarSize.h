// Bar sizes chosen from the data after a load that resets the scales: a grid's bars fill their
// cell, other data gets a twentieth of each scale range. Runs the scale computation first.
#pragma once

namespace tarvex {

class CGraphModel;

void ResetBarSize(CGraphModel& graph);

}  // namespace tarvex
