# A selection or a step of a chooser: the shortest, highest wooden tick.
knock tick 1250 0.035
mv "$work/tick.wav" "$work/mix.wav"
peak=-10
fade_out=0.01
