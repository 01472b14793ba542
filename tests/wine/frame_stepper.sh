# The frame stepper of the Windows build (sourced by run.sh): the cases of
# tests/e2e/frame_stepper.sh that need no gdb, run on the .exe under Wine:
# the pause freezes the picture and the resume moves it on; each stage's
# title and picture, in every view.
frame_stepper_cases()
{
    wine_e2e_cases frame_stepper.sh stepper "frame stepper" "$1" pause stages
}
