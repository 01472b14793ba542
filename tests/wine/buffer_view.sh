# The buffer view (Tab) of a program whose window is open (sourced by
# run.sh): the cycle of views and titles, the depth view's grey picture and,
# for stencil_mirror, the stencil view's mark against the floor of the
# colour view a few frames earlier.

. "$source_dir/tests/e2e/buffer_view_lib.sh"

# Presses Tab and waits up to 10 s for title $1.
tab_to_view()
{
    local title=$1
    press_key "$window_id" Tab
    for _ in $(seq 100); do
        view_title_is "$window_id" "$title" && return 0
        sleep 0.1
    done
    return 1
}

# lit_pixels FILE: how many pixels are not black.
lit_pixels()
{
    convert "$1" -colorspace gray -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:
}

show_buffer_view()
{
    local runner=$1 program=$2 title file lit result
    title=$(program_title "$program")
    file=$out_dir/$runner-$program-depth-view.png
    check "[$runner] $program Tab to the depth view" "title \"$title [depth]\"" tab_to_view "$title [depth]"
    sleep 0.3
    screenshot "$window_id" "$file"
    lit=$(lit_pixels "$file")
    check "[$runner] $program depth view" "$lit pixels drawn, all grey" eval 'all_grey_picture "$file" && [ "$lit" -gt 2000 ]'
    if [ "$program" = stencil_mirror ]; then
        file=$out_dir/$runner-$program-stencil-view.png
        check "[$runner] $program Tab to the stencil view" "title \"$title [stencil]\"" tab_to_view "$title [stencil]"
        sleep 0.3
        screenshot "$window_id" "$file"
        lit=$(lit_pixels "$file")
        check "[$runner] $program stencil view" "$lit pixels marked, in the colour of value 1" \
            eval 'stencil_marks_only "$file" && [ "$lit" -gt 500 ]'
    fi
    check "[$runner] $program Tab back to the colour view" "title \"$title\"" tab_to_view "$title"
    if [ "$program" = stencil_mirror ]; then
        sleep 0.3
        mkdir -p "$work_dir/$runner-views"
        kill -STOP "$program_pid"
        result=$(stencil_after_colour "$program_pid" "$window_id" "$title" "$work_dir/$runner-views") || result="0 none"
        kill -CONT "$program_pid"
        cp "$work_dir/$runner-views/stencil.png" "$out_dir/$runner-$program-stencil-mark.png" 2>/dev/null
        cp "$work_dir/$runner-views/colour.png" "$out_dir/$runner-$program-stencil-floor.png" 2>/dev/null
        set -- $result
        check "[$runner] $program stencil mark is the floor" "$1 pixels marked, $2 differing from the colour view's floor" \
            test "$1" -gt 1000 -a "$2" = 0
        check "[$runner] $program Tab back from the stencil view" "title \"$title\"" tab_to_view "$title"
    fi
}

# The Linux end-to-end cases of the buffer view (tests/e2e/buffer_view.sh),
# run on the Windows build.
buffer_view_cases()
{
    local program=$1 cases
    case $program in
    depth_compare) cases="cycle compare_depth" ;;
    cutting_plane) cases="cycle cut_depth" ;;
    stencil_mirror) cases="cycle mirror_stencil" ;;
    esac
    wine_e2e_cases buffer_view.sh view "buffer view" "$program" $cases
}
