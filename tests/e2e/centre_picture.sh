# What depth_compare shows at the centre of its window, sampled from real
# screenshots: the cube in front (GL_LESS) or the sphere painted over it
# (GL_ALWAYS). Sourced by end-to-end tests after lib.sh.

# Centre of the 800 x 600 client area.
cx=400
cy=300

# The cube is coloured (0.2, 0.4, 0.6) and lit by one white light along the
# view direction plus the default 0.2 ambient, so each visible face shows
# k * (51, 102, 153) with k from 0.2 (edge on) to 1.2 (facing the eye). The
# sphere behind it is white: grey, at least 51 per channel.
classify() {
    echo "$1 $2 $3" | awk '{
        r = $1; g = $2; b = $3; k = (r + g + b) / 306
        if (k >= 0.15 && k <= 1.25 && (r - 51*k)^2 <= 100 && (g - 102*k)^2 <= 100 && (b - 153*k)^2 <= 100)
            print "cube"
        else if (r >= 40 && (r - g)^2 <= 100 && (g - b)^2 <= 100)
            print "sphere"
        else
            print "other"
    }'
}

# Pauses the program, takes a screenshot into $2 and prints the class of the
# centre pixel and the pixel.
sample_centre() {
    app_pause
    capture "$1" "$2"
    app_resume
    rgb=$(pixel "$2" "$cx" "$cy")
    # shellcheck disable=SC2086
    echo "$(classify $rgb) ($rgb)"
}

# Prints the classes of $2 samples of the centre taken $3 s apart.
centre_classes() {
    for n in $(seq 1 "$2"); do
        result=$(sample_centre "$1" "$e2e_work/space$n.png")
        echo "$result"
        sleep "$3"
    done
}

# Prints how many of the classes on standard input are cube and sphere.
count_classes() {
    seen=$(cat)
    echo "$(echo "$seen" | grep -c '^cube') $(echo "$seen" | grep -c '^sphere')"
}

# Fails unless four samples of the centre of window $1, taken $2, all show
# the same thing: Space is no longer down for the program.
expect_settled() {
    after=$(centre_classes "$1" 4 0.1)
    note "$2:" $(echo "$after" | cut -d' ' -f1)
    [ "$(echo "$after" | cut -d' ' -f1 | sort -u | wc -l)" -eq 1 ] || fail "$2 the picture still changes"
}
