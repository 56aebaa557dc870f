// The instruction limit names the line of the loop that ran away, not the
// line where its function began.
function spin() {
  local n = 0
  while (true) {
    n++
  }
}
spin()
